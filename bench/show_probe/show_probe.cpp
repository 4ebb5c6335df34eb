// Ends the process once the first main window has been shown and its show event handled, so
// an outside timer measures start-up to the first shown window. With TESSARY_SHOW_PROBE_QUIT=1
// it asks the application to quit instead, which adds the program's normal shut-down.

#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

class ShowProbe : public QObject {
public:
    ShowProbe() {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            app->installEventFilter(this);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Show) {
            auto* window = qobject_cast<QMainWindow*>(watched);
            if (window != nullptr && window->isWindow()) {
                seen_ = true;
                // Let the show finish (layout, the first expose) before ending.
                QTimer::singleShot(0, [] { End(); });
            }
        }
        return false;
    }

private:
    static void End() {
        if (qEnvironmentVariableIntValue("TESSARY_SHOW_PROBE_QUIT") == 1) {
            QCoreApplication::quit();
            return;
        }
        std::fflush(nullptr);
        std::_Exit(0);
    }

    bool seen_ = false;
};

} // namespace

class ShowProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "show_probe.json")
public:
    QObject* create(const QString& key, const QString&) override {
        return key.compare("tessaryshowprobe", Qt::CaseInsensitive) == 0 ? new ShowProbe : nullptr;
    }
};

#include "show_probe.moc"
