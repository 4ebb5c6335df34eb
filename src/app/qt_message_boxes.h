#pragma once

#include "app/message_boxes.h"

namespace tessary {

class QtMessageBoxes : public MessageBoxes {
public:
    void Show(QWidget* parent, const std::string& text, MessageIcon icon) override;
    bool AskYesNo(QWidget* parent, const std::string& text, const std::string& detail) override;
};

} // namespace tessary
