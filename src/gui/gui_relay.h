#pragma once
// Hands work from a background thread to a window on the GUI thread without ever touching a window
// that has gone. The thread holds the relay by shared pointer; the window detaches it when it
// closes or abandons the work (a cancel), and everything posted after that is dropped, also what
// was posted before but had not run yet.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include <QMetaObject>
#include <QObject>

namespace corvane::gui {

class GuiRelay {
public:
    explicit GuiRelay(QObject* target) : target_(target) {}

    // Runs f on the target's thread, unless the relay has been detached by then.
    void post(std::function<void()> f) {
        std::lock_guard lock(mutex_);
        if (!target_) return;
        QMetaObject::invokeMethod(
            target_,
            [alive = alive_, f = std::move(f)] {
                if (alive->load()) f();
            },
            Qt::QueuedConnection);
    }
    // On the target's thread.
    void detach() {
        std::lock_guard lock(mutex_);
        alive_->store(false);
        target_ = nullptr;
    }

private:
    std::mutex mutex_;
    QObject* target_;
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace corvane::gui
