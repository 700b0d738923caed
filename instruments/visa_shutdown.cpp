/*
 * Forwards each step of core's shut-down interface to InstrumentSessions and returns the sessions'
 * close statuses unchanged. Unloading first checks whether a library is loaded.
 */
#include "instruments/visa_shutdown.h"

#include "instruments/sessions.h"

namespace quorvel {

void SessionsVisaShutdown::ClearAnalyzerConnected() {
    sessions_.AnalyzerConnected = false;
}

std::optional<qint32> SessionsVisaShutdown::CloseAnalyzerSession() {
    return sessions_.CloseAnalyzerSession();
}

std::optional<qint32> SessionsVisaShutdown::CloseSerialSession() {
    return sessions_.CloseSerialSession();
}

std::optional<qint32> SessionsVisaShutdown::CloseResourceManager() {
    return sessions_.CloseResourceManager();
}

bool SessionsVisaShutdown::UnloadVisaLibrary() {
    // Nothing is done when no library is loaded; true means this call unloaded it.
    if (!sessions_.Visa().IsLoaded()) return false;
    sessions_.Visa().UnloadVisaLibrary();
    return true;
}

}  // namespace quorvel
