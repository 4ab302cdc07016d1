/*
 * Holds one process-wide MWCore and the configuration it accepts.
 */
#include "toolkit/MWCore.h"

#include "platform/SystemLog.h"

MWCore& MWCore::sharedInstance() {
    // A function-local static is built on the first call, and C++ makes that initialisation
    // thread-safe.
    static MWCore core;
    return core;
}

void MWCore::applicationDidLaunchWithConfig(const MWCConfig& config) {
    if (config_) {
        SystemLog::write(
            QStringLiteral("[DEBUG] The core services were configured twice; keeping the first"));
        return;
    }
    config_ = config;
}
