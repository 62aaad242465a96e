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
//
// The first block a plug-in processes is the exception. When Ardour creates a plug-in it reads
// every value from the edit controller and queues each one that differs from the parameter's
// declared default for the processor; the queue is delivered with the first block. A program
// picked before that block (Ardour's "new plug-in with a preset") is applied by the edit
// controller at once, so that block's queue then sets the parameters the program changed back to
// the values they had before it. Told those values again, the host would take them for the
// plug-in's own and keep them, leaving the program half applied. So the first block's refresh
// leaves out every parameter last set on the audio thread, that is by that block's queue: the
// cache still holds the program's value for it, the host follows that, and the program stands
// from the next block on. An edit the host makes through the edit controller before that block
// arrives on the host's own thread and is told again as usual.

void OlvanProcessor::refreshHostValuesAtNextBlock()
{
    hostValueRefreshDue.store (true);
}

void OlvanProcessor::refreshHostValuesIfDue()
{
    // A plain load first: the flags seldom change, and a read-modify-write costs the audio thread
    // far more than a load.
    const auto firstBlock = ! blockProcessed.load (std::memory_order_relaxed) && ! blockProcessed.exchange (true);

    if (! hostValueRefreshDue.load (std::memory_order_relaxed) || ! hostValueRefreshDue.exchange (false))
        return;

    const auto audioThread = juce::Thread::getCurrentThreadId();

    for (auto* parameter : getParameters())
    {
        const auto index = static_cast<size_t> (parameter->getParameterIndex());

        if (firstBlock && lastChangeThreads[index].load() == audioThread)
            continue;

        parameter->sendValueChangedMessageToListeners (parameter->getValue());
    }
}

void OlvanProcessor::parameterValueChanged (int parameterIndex, float)
{
    lastChangeThreads[static_cast<size_t> (parameterIndex)].store (juce::Thread::getCurrentThreadId());
}

void OlvanProcessor::parameterGestureChanged (int, bool) {}
