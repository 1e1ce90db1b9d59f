#include "gui/single_instance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include "platform/instance_place.h"

namespace corvane::gui {

namespace {

constexpr char kActivate[] = "activate\n";
constexpr char kAnswer[] = "ok\n";

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

SingleInstance::SingleInstance(Options options, QObject* parent) : QObject(parent), options_(std::move(options)) {}

SingleInstance::SingleInstance(const std::string& configDirectory, QObject* parent) : QObject(parent) {
    std::string error;
    if (const auto place = instancePlace(configDirectory, error)) {
        options_.socketPath = place->socket;
        options_.lockPath = place->lock;
        options_.userId = ::geteuid();
    } else {
        problem_ = text(error);
    }
}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();  // removes the socket file, before the lock goes
}

bool SingleInstance::listening() const { return server_ && server_->isListening(); }

SingleInstance::Outcome SingleInstance::start() {
    if (options_.lockPath.empty()) return Outcome::First;  // no place: runs alone (problem_ says why)
    lock_ = std::make_unique<InstanceLock>(options_.lockPath);
    switch (lock_->state()) {
        case InstanceLock::State::Failed:
            problem_ = text(lock_->error());
            return Outcome::First;
        case InstanceLock::State::Held:
            listen();
            return Outcome::First;
        case InstanceLock::State::Busy:
            break;
    }
    return handOver();
}

SingleInstance::Outcome SingleInstance::handOver() {
    const QDeadlineTimer deadline(options_.answerMilliseconds);
    bool reached = false;
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(text(options_.socketPath));
        // A full backlog is waited out (Qt retries); a socket not there yet is a copy starting up.
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            reached = true;
            const auto peer = peerUserId(static_cast<int>(socket.socketDescriptor()));
            if (!peer || *peer != options_.userId) {
                problem_ = tr("The program that listens on %1 is not this user's.").arg(text(options_.socketPath));
                return Outcome::NotAnswering;
            }
            socket.write(kActivate);
            QByteArray answer;
            while (!answer.contains('\n') && !deadline.hasExpired() && socket.state() == QLocalSocket::ConnectedState) {
                if (socket.bytesToWrite() > 0)
                    socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
                else
                    socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
                answer += socket.readAll();
            }
            answer += socket.readAll();
            if (answer.startsWith(kAnswer)) return Outcome::HandedOver;
            // Closed without an answer: the copy is ending; try again.
        }
        // The running copy may have ended meanwhile: then this one takes its place.
        if (lock_->retry() == InstanceLock::State::Held) {
            listen();
            return Outcome::First;
        }
        QThread::msleep(20);
    }
    problem_ = reached ? tr("Corvane is running, but it does not answer.")
                       : tr("Corvane is running, but it cannot be reached at %1.").arg(text(options_.socketPath));
    return Outcome::NotAnswering;
}

void SingleInstance::listen() {
    // Holding the lock, nothing live listens here: whatever is left is a socket or file of a copy
    // that died. A directory is not removed; the copy then runs without being reachable.
    const std::string& path = options_.socketPath;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            problem_ = tr("%1 is a directory, so a later start cannot reach this copy.").arg(text(path));
            return;
        }
        ::unlink(path.c_str());
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(text(path))) {
        problem_ = tr("A later start cannot reach this copy: %1").arg(server_->errorString());
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (!peer->readAll().contains('\n')) return;
                // Only this user can reach the socket; any request means "come to the front".
                if (onActivate) onActivate();
                peer->write(kAnswer);
                peer->disconnectFromServer();
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
}

}  // namespace corvane::gui
