#include "platform/SingleInstance.h"

#include "platform/LaunchMessage.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <unistd.h>

namespace {
constexpr int answerTimeoutMs = 2000;

QString runtimeFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/quiverlane-%1").arg(::getuid());
    QDir().mkpath(folder);
    return folder;
}
} // namespace

SingleInstance::SingleInstance(const QString& name)
    : socketPath_(runtimeFolder() + u'/' + name + QStringLiteral(".socket")) {}

SingleInstance::~SingleInstance() {
    if (server_)
        server_->close();
}

bool SingleInstance::passToRunningInstance(const QStringList& arguments) {
    // Two launches at the same moment must not both decide they are the first.
    QLockFile lock(socketPath_ + QStringLiteral(".lock"));
    lock.lock();
    QLocalSocket running;
    running.connectToServer(socketPath_);
    if (running.waitForConnected(answerTimeoutMs)) {
        running.write(LaunchMessage::encode(arguments));
        running.waitForBytesWritten(answerTimeoutMs);
        running.disconnectFromServer();
        if (running.state() != QLocalSocket::UnconnectedState)
            running.waitForDisconnected(answerTimeoutMs);
        return true;
    }
    // Nobody answers: what is there was left by a program that has gone.
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::readLaunch);
    server_->listen(socketPath_);
    return false;
}

void SingleInstance::readLaunch() {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        // Held to one byte over the limit, the buffer tells an oversized message
        // apart without ever growing with what a client keeps sending.
        client->setReadBufferSize(LaunchMessage::maximumSize + 1);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            if (client->bytesAvailable() <= LaunchMessage::maximumSize)
                return;
            client->disconnect(this);
            client->abort();
            client->deleteLater();
        });
        // The whole message has arrived once the other side hangs up.
        connect(client, &QLocalSocket::disconnected, this, [this, client] {
            if (std::optional<QStringList> arguments = LaunchMessage::decode(client->readAll()))
                Q_EMIT launched(*arguments);
        });
    }
}
