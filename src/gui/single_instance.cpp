#include "gui/single_instance.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

namespace corvane::gui {

namespace {

constexpr char kActivate[] = "activate\n";
constexpr int kConnectMilliseconds = 1000;

}  // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent) : QObject(parent), path_(std::move(socketPath)) {}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();  // removes the socket file
}

bool SingleInstance::listening() const { return server_ && server_->isListening(); }

bool SingleInstance::handOverToRunningCopy() {
    {
        QLocalSocket socket;
        socket.connectToServer(path_);
        if (socket.waitForConnected(kConnectMilliseconds)) {
            socket.write(kActivate);
            socket.waitForBytesWritten(kConnectMilliseconds);
            socket.disconnectFromServer();
            return true;
        }
    }
    // Nobody answers: whatever is left at the path is a stale socket from a copy that died.
    QLocalServer::removeServer(path_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path_)) return false;  // runs on without the hand-over
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                // Only this user can reach the socket; any request means "come to the front".
                peer->readAll();
                if (onActivate) onActivate();
                peer->disconnectFromServer();
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
    return false;
}

}  // namespace corvane::gui
