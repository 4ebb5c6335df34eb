#pragma once

#include "app/message_boxes.h"
#include "interfaces/registry.h"

class QWidget;

namespace tessary {

// Tells the user what the settings store has to say about itself (a damaged file kept aside, a
// place that is not a file of theirs), when there is anything: each such event once.
void ShowStoreNotice(Registry& registry, MessageBoxes& messages, QWidget* parent);

} // namespace tessary
