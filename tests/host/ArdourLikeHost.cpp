/*
 * Loads the bundle's Linux module once per process and, per host, builds a component and a
 * controller from its factory, connects them both ways and copies the component's state to the
 * controller before reading parameter infos. Host-side values pass through queue, which keeps one
 * point per parameter in input and records it in hostValues; processBlock hands input to process,
 * empties it and writes each reported output change back through set, so it reaches both the
 * controller and the next block. The destructor undoes construction in reverse order.
 */
#include "ArdourLikeHost.h"

#include "HostedNorvel.h"

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>
#include <thread>

namespace bareVst3
{
namespace
{
IPluginFactory* loadFactory()
{
    // Only the x86_64 Linux binary inside the bundle is loaded.
    const auto library = hosted::bundle().getChildFile ("Contents/x86_64-linux/NORVEL.so");
    auto* handle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
        throw std::runtime_error ("cannot load " + library.getFullPathName().toStdString());

    // Kept loaded for the life of the program, as hosts do.
    using ModuleEntry = bool (*) (void*);
    using GetFactory = IPluginFactory* (PLUGIN_API*) ();
    // ModuleEntry is called with the handle before GetPluginFactory, as VST3 Linux modules expect.
    reinterpret_cast<ModuleEntry> (dlsym (handle, "ModuleEntry")) (handle);
    return reinterpret_cast<GetFactory> (dlsym (handle, "GetPluginFactory")) ();
}
} // namespace

tresult PLUGIN_API ValueQueue::getPoint (int32 index, int32& offset, Vst::ParamValue& pointValue)
{
    // Each queue holds a single point, so only index 0 exists, always at sample offset 0.
    if (index != 0)
        return kResultFalse;

    offset = 0;
    pointValue = value;
    return kResultOk;
}

// The offset is ignored and any earlier point is overwritten, so a queue reports the last value
// added.
tresult PLUGIN_API ValueQueue::addPoint (int32, Vst::ParamValue pointValue, int32& index)
{
    value = pointValue;
    index = 0;
    return kResultOk;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    // An index at or past count gives null.
    return index < count ? &queues[static_cast<size_t> (index)] : nullptr;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Vst::ParamID& id, int32& index)
{
    // A parameter already queued this block reuses its queue, so setting it twice leaves only the
    // second value.
    for (index = 0; index < count; ++index)
        if (queues[static_cast<size_t> (index)].id == id)
            return &queues[static_cast<size_t> (index)];

    // All 64 queues are in use, so there is no room for another parameter and null is returned.
    if (count == static_cast<int32> (queues.size()))
        return nullptr;

    index = count++;
    queues[static_cast<size_t> (index)].id = id;
    return &queues[static_cast<size_t> (index)];
}

ArdourLikeHost::ArdourLikeHost()
{
    // Static, so the module is loaded and the factory fetched once for every host the program
    // builds.
    static auto* const factory = loadFactory();

    for (int32 i = 0; i < factory->countClasses(); ++i)
    {
        PClassInfo info;
        factory->getClassInfo (i, &info);

        // The class is chosen by category; if several classes share one, the last created is kept.
        if (std::strcmp (info.category, kVstAudioEffectClass) == 0)
            factory->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component));
        else if (std::strcmp (info.category, kVstComponentControllerClass) == 0)
            factory->createInstance (info.cid, Vst::IEditController::iid, reinterpret_cast<void**> (&controller));
    }

    if (component == nullptr || controller == nullptr)
        throw std::runtime_error ("the factory made no component or controller");

    component->initialize (&application);
    controller->initialize (&application);
    // queryFrom takes references, released in the destructor.
    componentConnection = queryFrom<Vst::IConnectionPoint> (component);
    controllerConnection = queryFrom<Vst::IConnectionPoint> (controller);
    componentConnection->connect (controllerConnection);
    controllerConnection->connect (componentConnection);
    controller->setComponentHandler (&handler);

    // The controller reads the component's state from the stream's start, so its parameter values
    // match the component's before they are compared with defaults below.
    MemoryStream componentState;
    component->getState (&componentState);
    componentState.seek (0, IBStream::kIBSeekSet, nullptr);
    controller->setComponentState (&componentState);

    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info;
        controller->getParameterInfo (i, info);
        // Titles arrive as UTF-16 and are keyed as juce::String, so id ("Mix") looks them up by
        // display title.
        ids[juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.title)))] = info.id;
        if ((info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
            programId = info.id;

        // The host starts from the declared defaults and sends the processor what differs.
        if (const auto value = controller->getParamNormalized (info.id); ! juce::exactlyEqual (value, info.defaultNormalizedValue))
            queue (info.id, value);
    }

    audio = queryFrom<Vst::IAudioProcessor> (component);
    // Real-time 32-bit float processing at the test's block size and rate, set before the buses
    // and activation.
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, hosted::blockSize, hosted::sampleRate };
    audio->setupProcessing (setup);
    component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
    component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
    component->setActive (true);
    audio->setProcessing (true);
}

ArdourLikeHost::~ArdourLikeHost()
{
    audio->setProcessing (false);
    component->setActive (false);
    componentConnection->disconnect (controllerConnection);
    controllerConnection->disconnect (componentConnection);
    // Releases the references queryFrom took; the controller and component are released only after
    // terminate.
    for (FUnknown* object : { static_cast<FUnknown*> (audio), static_cast<FUnknown*> (componentConnection),
                              static_cast<FUnknown*> (controllerConnection) })
        object->release();
    controller->terminate();
    component->terminate();
    controller->release();
    component->release();
}

void ArdourLikeHost::set (Vst::ParamID parameter, double value)
{
    queue (parameter, value);
    controller->setParamNormalized (parameter, value);
}

void ArdourLikeHost::processBlock()
{
    // A silent stereo buffer whose two channels serve as both input and output, so the plug-in
    // processes in place.
    juce::AudioBuffer<float> buffer (2, hosted::blockSize);
    buffer.clear();
    Vst::AudioBusBuffers inBus, outBus;
    inBus.numChannels = outBus.numChannels = 2;
    float* channels[] { buffer.getWritePointer (0), buffer.getWritePointer (1) };
    inBus.channelBuffers32 = outBus.channelBuffers32 = channels;

    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = hosted::blockSize;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.inputParameterChanges = &input;
    // A fresh output set each block, so only this block's reports are written back.
    ParameterChanges output;
    data.outputParameterChanges = &output;

    audio->process (data);
    // Emptying input after the block means values written back below are queued for the next
    // block.
    input.count = 0;

    for (int32 i = 0; i < output.count; ++i)
    {
        const auto& reported = output.queues[static_cast<size_t> (i)];
        // The program parameter's report is not written back, so a picked program is not sent
        // again; every other report goes through set.
        if (reported.id != programId)
            set (reported.id, reported.value);
    }
}

void ArdourLikeHost::run (int blocks)
{
    // Each call starts a new thread and joins it before returning, so blocks never overlap the
    // test thread's calls; with zero blocks the thread does nothing.
    std::thread audioThread ([this, blocks]
    {
        for (int i = 0; i < blocks; ++i)
            processBlock();
    });
    audioThread.join();
}

juce::MemoryBlock ArdourLikeHost::saveState()
{
    MemoryStream stream;
    component->getState (&stream);
    return { stream.getData(), static_cast<size_t> (stream.getSize()) };
}

void ArdourLikeHost::reopen (const juce::MemoryBlock& state, int program)
{
    // The program is queued for the next block and sent to the controller before the state is
    // handed over.
    pickProgram (program);
    MemoryStream stream (const_cast<void*> (state.getData()), static_cast<TSize> (state.getSize()));
    component->setState (&stream);
    // The same stream is rewound so the controller reads the state from its start after the
    // component has read it.
    stream.seek (0, IBStream::kIBSeekSet, nullptr);
    controller->setComponentState (&stream);
}

void ArdourLikeHost::queue (Vst::ParamID parameter, double value)
{
    int32 index = 0;
    // addParameterData fills index with the queue's slot; addPoint then overwrites it with the
    // point's index.
    input.addParameterData (parameter, index)->addPoint (0, value, index);
    hostValues[parameter] = value;
}
} // namespace bareVst3
