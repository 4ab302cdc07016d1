/*
 * Tests SingleInstance, which binds a local socket for a name. passToRunningInstance returns false
 * for the first launch, which then keeps listening, and true for later launches that hand their
 * arguments over. The running one emits launched with each list it receives. LaunchMessage encodes
 * an argument list into the bytes sent over the socket and decodes them, returning an empty
 * optional for malformed input. Everything runs on one thread, so deliveries are awaited by
 * spinning the event loop.
 */
#include "platform/SingleInstance.h"
#include "platform/LaunchMessage.h"
#include "support/TestNames.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

TEST(SingleInstance, ALaterLaunchHandsItsArgumentsToTheRunningOne) {
    SingleInstance running(QStringLiteral("handover-test"));
    ASSERT_FALSE(running.passToRunningInstance({})) << "the first launch runs";
    // The spy is attached only after the first launch, so it records handed-over launches only.
    QSignalSpy launches(&running, &SingleInstance::launched);

    SingleInstance second(QStringLiteral("handover-test"));
    // Both later launches return true at once; their launched signals come only when the event
    // loop runs, in the order sent.
    EXPECT_TRUE(second.passToRunningInstance({"quiverlane://helperwasinstalled"}));
    SingleInstance third(QStringLiteral("handover-test"));
    EXPECT_TRUE(third.passToRunningInstance({}));

    ASSERT_TRUE(processEventsUntil([&] { return launches.size() == 2; }));
    EXPECT_EQ(launches[0][0].toStringList(), QStringList{"quiverlane://helperwasinstalled"});
    // An empty argument list still counts as a launch.
    EXPECT_EQ(launches[1][0].toStringList(), QStringList());
}

TEST(SingleInstance, WhatAProgramThatWentAwayLeftBehindDoesNotStopTheNextOne) {
    QString path;
    {
        SingleInstance gone(QStringLiteral("stale-test"));
        // The path is kept while the instance is destroyed at the end of the block.
        path = gone.socketPath();
    }
    // A plain file is put at the socket path, standing in for what a program that went away left
    // there.
    QFile leftover(path);
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    SingleInstance next(QStringLiteral("stale-test"));
    // Despite the leftover file, this launch becomes the running one and later launches reach it.
    EXPECT_FALSE(next.passToRunningInstance({}));
    QSignalSpy launches(&next, &SingleInstance::launched);
    SingleInstance later(QStringLiteral("stale-test"));
    EXPECT_TRUE(later.passToRunningInstance({"x"}));
    EXPECT_TRUE(processEventsUntil([&] { return launches.size() == 1; }));
}

// A message of one argument of `characters` letters (two bytes each).
QByteArray messageOfLength(qsizetype characters) {
    // Each letter takes two bytes in the encoding, so the string part is twice `characters` long.
    return LaunchMessage::encode({QString(characters, u'a')});
}

// A later launch's side written by hand: the program's own launch blocks this
// thread until the message is written, which the running side, on the same
// thread, could then never read.
void send(QLocalSocket& client, const QString& socketPath, const QByteArray& message) {
    client.connectToServer(socketPath);
    ASSERT_TRUE(client.waitForConnected(2000));
    // The bytes are only queued here; they go out once the event loop runs.
    client.write(message);
}

TEST(SingleInstance, AClientSendingMoreThanTheLimitIsDroppedAndLaterLaunchesStillArrive) {
    SingleInstance running(QStringLiteral("flood-test"));
    ASSERT_FALSE(running.passToRunningInstance({}));
    QSignalSpy launches(&running, &SingleInstance::launched);

    // A well-formed message, so only its size can be why it is refused; the
    // client never hangs up, so only the running copy can end the connection.
    const QByteArray flood = messageOfLength(LaunchMessage::maximumSize / 2 + 1024);
    ASSERT_GT(flood.size(), LaunchMessage::maximumSize);
    QLocalSocket flooding;
    send(flooding, running.socketPath(), flood);
    EXPECT_TRUE(processEventsUntil([&] {
        return flooding.state() == QLocalSocket::UnconnectedState;
    })) << "the running copy keeps a client that sent more than it may";
    // A further 100 ms gives any late launched signal time to show before checking there was none.
    processEventsFor(100);
    EXPECT_TRUE(launches.isEmpty());

    // maximumSize / 2 - 1024 letters leave 2048 bytes of headroom for the string; unlike the
    // flood, this client hangs up after writing.
    const QByteArray nearTheLimit = messageOfLength(LaunchMessage::maximumSize / 2 - 1024);
    QLocalSocket large;
    send(large, running.socketPath(), nearTheLimit);
    large.disconnectFromServer();
    ASSERT_TRUE(processEventsUntil([&] { return launches.size() == 1; }));
    // Re-encoding what arrived yields the exact bytes sent, so nothing was cut.
    EXPECT_EQ(LaunchMessage::encode(launches[0][0].toStringList()), nearTheLimit);

    // A normal launch still gets through after the flood was dropped.
    SingleInstance plain(QStringLiteral("flood-test"));
    EXPECT_TRUE(plain.passToRunningInstance({"quiverlane://x"}));
    ASSERT_TRUE(processEventsUntil([&] { return launches.size() == 2; }));
    EXPECT_EQ(launches[1][0].toStringList(), QStringList{"quiverlane://x"});
}

TEST(LaunchMessage, ArgumentsComeBackAsTheyWereSent) {
    for (const QStringList& arguments :
         {QStringList(), QStringList{QString(), "quiverlane://helperwasinstalled", "ä 😀"}}) {
        EXPECT_EQ(LaunchMessage::decode(LaunchMessage::encode(arguments)), arguments);
    }
}

// Four bytes, most significant first, used to hand-build the counts and lengths of the malformed
// messages below.
QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

struct BadMessage {
    const char* what;
    QByteArray bytes;
};

void PrintTo(const BadMessage& message, std::ostream* out) {
    *out << message.what;
}

class LaunchMessageRejects : public testing::TestWithParam<BadMessage> {};

TEST_P(LaunchMessageRejects, WithoutReservingForWhatIsNotThere) {
    EXPECT_FALSE(LaunchMessage::decode(GetParam().bytes).has_value());
}

// The cases imply a 32-bit argument count followed by a byte length and the bytes of each string.
// A huge count must be refused without reserving room for it. An odd length cannot hold two-byte
// characters. A length past the end and a trailing byte after a valid list are both rejected.
INSTANTIATE_TEST_SUITE_P(
    Junk, LaunchMessageRejects,
    testing::Values(BadMessage{"nothing", QByteArray()},
                    BadMessage{"a cut count", QByteArray("\0\0", 2)},
                    BadMessage{"a count of four billion alone", bigEndian(0xFFFFFFFE)},
                    BadMessage{"a count without its arguments", bigEndian(2) + bigEndian(0)},
                    BadMessage{"an odd string length", bigEndian(1) + bigEndian(3) + "abc"},
                    BadMessage{"a string past the end", bigEndian(1) + bigEndian(4) + "ab"},
                    BadMessage{"bytes after the list", LaunchMessage::encode({"x"}) + '\0'}),
    [](const testing::TestParamInfo<BadMessage>& info) {
        // Derives each instance's name from its description.
        return TestNames::identifier(info.param.what);
    });

} // namespace
