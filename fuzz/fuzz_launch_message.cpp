// What a later launch sends the running program over its local socket.
#include "FuzzSupport.h"
#include "platform/LaunchMessage.h"

#include <QUrl>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray message = FuzzSupport::bytesOf(data, size);
    const std::optional<QStringList> arguments = LaunchMessage::decode(message);
    if (!arguments)
        return 0;
    // Only exact messages are taken, so a taken one is what its list encodes.
    if (LaunchMessage::encode(*arguments) != message)
        abort();
    // The running program looks for its own links among the arguments.
    for (const QString& argument : *arguments)
        QUrl(argument).scheme();
    return 0;
}
