#include "instruments/visa_shutdown.h"

#include "instruments/sessions.h"

namespace quorvel {

namespace {

std::optional<qint32> CloseOne(InstrumentSessions& sessions, ViSession& session) {
    if (session == 0) return std::nullopt;
    const auto& api = sessions.Api();
    const ViStatus status = api.viClose ? api.viClose(session) : VI_SUCCESS;
    session = 0;
    return static_cast<qint32>(status);
}

}  // namespace

void SessionsVisaShutdown::ClearAnalyzerConnected() {
    sessions_.AnalyzerConnected = false;
}

std::optional<qint32> SessionsVisaShutdown::CloseAnalyzerSession() {
    return CloseOne(sessions_, sessions_.AnalyzerSession);
}

std::optional<qint32> SessionsVisaShutdown::CloseSerialSession() {
    const auto status = CloseOne(sessions_, sessions_.SerialSession);
    if (status) sessions_.RelayConnected = false;
    return status;
}

std::optional<qint32> SessionsVisaShutdown::CloseResourceManager() {
    const auto status = CloseOne(sessions_, sessions_.ResourceManagerSession);
    if (status) {
        // Every session opened through the manager is gone with it.
        sessions_.AnalyzerSession = sessions_.GeneratorSession = sessions_.GpsSession =
            sessions_.SerialSession = 0;
        sessions_.AnalyzerConnected = sessions_.GeneratorConnected = sessions_.GeneratorSessionOpen = false;
        sessions_.GpsConnected = sessions_.RelayConnected = false;
    }
    return status;
}

bool SessionsVisaShutdown::UnloadVisaLibrary() {
    if (!sessions_.Visa().IsLoaded()) return false;
    sessions_.Visa().UnloadVisaLibrary();
    return true;
}

}  // namespace quorvel
