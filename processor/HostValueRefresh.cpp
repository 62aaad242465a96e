#include "OlvanProcessor.h"

// Why the host is told every parameter's value again after a preset load, restore or A/B switch.
//
// A change the plug-in makes to a parameter from any thread but the framework's message thread
// (a program the host picks from its own thread, a restore) does not reach a VST3 host at once:
// the VST3 client keeps the value in a per-parameter cache and reports it among the output
// parameter changes of the next audio block. A change that comes from the host itself, through
// the edit controller or the audio thread's parameter queue, and every change made while a state
// is being restored, leave that cache alone. So when the host picks a program and then sets a
// parameter, or restores a project (Ardour picks the program first and hands over the saved state
// after it), the next block still reports the program's value as the plug-in's own, and a host
// that follows what the plug-in reports (as Ardour does) sets the parameter back to it.
//
// Telling the host every parameter's present value from the audio block itself, before the client
// reads its cache, replaces any value left waiting there by the one the parameter holds now. It
// costs one pass over the parameters in the first block after such an operation, allocates
// nothing, and changes no value.

void OlvanProcessor::refreshHostValuesAtNextBlock()
{
    hostValueRefreshDue.store (true);
}

void OlvanProcessor::refreshHostValuesIfDue()
{
    if (! hostValueRefreshDue.exchange (false))
        return;

    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}
