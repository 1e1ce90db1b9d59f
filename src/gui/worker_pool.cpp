#include "gui/worker_pool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace corvane::gui {

namespace {
// Lookups block in the name service or on a slow server, so a piece of work never waits for a
// free thread behind them.
constexpr int kMostWorkers = 256;
}  // namespace

QThreadPool& applicationWorkers() {
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setObjectName(QStringLiteral("applicationWorkers"));
        pool->setMaxThreadCount(kMostWorkers);
    }
    return *pool;
}

void runOnApplicationWorkers(std::function<void()> work) { applicationWorkers().start(std::move(work)); }

void waitForApplicationWorkers() { applicationWorkers().waitForDone(); }

}  // namespace corvane::gui
