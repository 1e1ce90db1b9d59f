#pragma once
// One running copy per user: the first copy listens on a local socket in the config directory; a
// second start connects to it, asks it to come to the front, and ends.
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace corvane::gui {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another copy runs and has been asked to come to the front (this copy then ends).
    // Otherwise this copy takes the socket (a stale one left by a crash is replaced); false.
    bool handOverToRunningCopy();
    bool listening() const;

    // Called on the GUI thread when a later start asks this copy to come to the front.
    std::function<void()> onActivate;

private:
    QString path_;
    QLocalServer* server_ = nullptr;
};

}  // namespace corvane::gui
