#pragma once
// One running copy per user and config directory. The first copy holds a lock file and listens on
// a local socket beside it, in a directory only this user may enter (platform/instance_place). A
// later start finds the lock held, connects, asks the running copy to come to the front and waits
// a short time for its answer: answered, it ends; not answered (the copy is stopped or hangs), it
// says so and ends too. The socket is taken over only by whoever holds the lock, so a socket that
// still accepts is never removed and a burst of starts never makes a second copy.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;

namespace corvane {
class InstanceLock;
}

namespace corvane::gui {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    struct Options {
        std::string socketPath, lockPath;
        unsigned userId = 0;            // whom the running copy must belong to
        int answerMilliseconds = 5000;  // how long a later start waits for the running copy
    };
    // The place for the config directory; without one (see problem()) the copy runs alone.
    explicit SingleInstance(const std::string& configDirectory, QObject* parent = nullptr);
    explicit SingleInstance(Options options, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Outcome {
        First,         // this copy runs; it listens unless problem() says why not
        HandedOver,    // a running copy came to the front; this one ends
        NotAnswering,  // a copy runs but did not answer in time (problem() says so); this one ends
    };
    Outcome start();
    bool listening() const;
    // Why this copy cannot be reached by later starts, or why the running copy was not reached.
    const QString& problem() const { return problem_; }

    // Called on the GUI thread when a later start asks this copy to come to the front.
    std::function<void()> onActivate;

private:
    Outcome handOver();
    void listen();

    Options options_;
    std::unique_ptr<InstanceLock> lock_;
    QLocalServer* server_ = nullptr;
    QString problem_;
};

}  // namespace corvane::gui
