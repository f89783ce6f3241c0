/*
 * Writes one info line to the log for each call of its entry point: the object's own text, a
 * separator and the message, whose value is read at that call.
 */
#include "kit/getset/G_AddSetDebugLog.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace seaside::kit {

void G_AddSetDebugLog::OnTriggerPrintLogMessage() { Log::info(object().toString() + " : " + message.Value()); }

void G_AddSetDebugLog::reflect(TypeBuilder<G_AddSetDebugLog>& type) {
    type.name("Tarvell.GetSet.G_AddSetDebugLog").menu("_Tarvell/GetSet/G_AddSetDebugLog");
    type.field("message", &G_AddSetDebugLog::message).hint("HINT: Text written after the object's name!");
    type.entry("OnTriggerPrintLogMessage", &G_AddSetDebugLog::OnTriggerPrintLogMessage);
}

} // namespace seaside::kit
