// The bundle driven through the bare VST3 interfaces as Ardour drives it: the host hands the
// plug-in no run loop, so its calls come from a thread that is not the plug-in's message thread;
// blocks run on a thread of their own; on creating the plug-in the host queues for the first block
// every value that differs from its parameter's declared default; a program goes both to the edit
// controller and into the audio thread's parameter queue; every value the plug-in reports among a
// block's output parameter changes is written back to it; and a project is reopened by picking the
// stored program first and handing over the saved state after it.
// Runs as a test program of its own (see CMakeLists.txt): once JUCE's hosting has handed the module
// a run loop, the plug-in treats the hosting thread as its message thread.

#include "HostedNorvel.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
using namespace Steinberg;

// Host objects live as long as the test; their reference counts are left alone.
template <typename Interface>
struct HostObject : Interface
{
    tresult PLUGIN_API queryInterface (const TUID wanted, void** object) override
    {
        if (FUnknownPrivate::iidEqual (wanted, FUnknown::iid) || FUnknownPrivate::iidEqual (wanted, Interface::iid))
        {
            *object = this;
            return kResultOk;
        }

        *object = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

struct HostApplication final : HostObject<Vst::IHostApplication>
{
    tresult PLUGIN_API getName (Vst::String128 name) override
    {
        name[0] = 0;
        return kResultOk;
    }

    tresult PLUGIN_API createInstance (TUID, TUID, void** object) override
    {
        *object = nullptr;
        return kNotImplemented;
    }
};

// The plug-in asks the host to restart or reports edits from its message thread; here it never does.
struct ComponentHandler final : HostObject<Vst::IComponentHandler>
{
    tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override
    {
        edits[id] = value;
        return kResultOk;
    }
    tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API restartComponent (int32) override { return kResultOk; }

    std::map<Vst::ParamID, Vst::ParamValue> edits;
};

struct ValueQueue final : HostObject<Vst::IParamValueQueue>
{
    Vst::ParamID id = 0;
    Vst::ParamValue value = 0;

    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return 1; }
    tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& pointValue) override
    {
        if (index != 0)
            return kResultFalse;

        offset = 0;
        pointValue = value;
        return kResultOk;
    }
    tresult PLUGIN_API addPoint (int32, Vst::ParamValue pointValue, int32& index) override
    {
        value = pointValue;
        index = 0;
        return kResultOk;
    }
};

// One point per parameter, the last one set.
struct ParameterChanges final : HostObject<Vst::IParameterChanges>
{
    std::vector<ValueQueue> queues = std::vector<ValueQueue> (64);
    int32 count = 0;

    int32 PLUGIN_API getParameterCount() override { return count; }
    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return index < count ? &queues[static_cast<size_t> (index)] : nullptr;
    }
    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override
    {
        for (index = 0; index < count; ++index)
            if (queues[static_cast<size_t> (index)].id == id)
                return &queues[static_cast<size_t> (index)];

        if (count == static_cast<int32> (queues.size()))
            return nullptr;

        index = count++;
        queues[static_cast<size_t> (index)].id = id;
        return &queues[static_cast<size_t> (index)];
    }
};

IPluginFactory* loadFactory()
{
    const auto library = hosted::bundle().getChildFile ("Contents/x86_64-linux/NORVEL.so");
    auto* handle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
        throw std::runtime_error ("cannot load " + library.getFullPathName().toStdString());

    // Kept loaded for the life of the program, as hosts do.
    using ModuleEntry = bool (*) (void*);
    using GetFactory = IPluginFactory* (PLUGIN_API*) ();
    reinterpret_cast<ModuleEntry> (dlsym (handle, "ModuleEntry")) (handle);
    return reinterpret_cast<GetFactory> (dlsym (handle, "GetPluginFactory")) ();
}

template <typename Interface, typename From>
Interface* queryFrom (From* object)
{
    void* result = nullptr;
    object->queryInterface (Interface::iid, &result);
    return static_cast<Interface*> (result);
}

// One plug-in instance on a stereo bus of a host that behaves as described at the top.
class ArdourLikeHost
{
public:
    ArdourLikeHost()
    {
        static auto* const factory = loadFactory();

        for (int32 i = 0; i < factory->countClasses(); ++i)
        {
            PClassInfo info;
            factory->getClassInfo (i, &info);

            if (std::strcmp (info.category, kVstAudioEffectClass) == 0)
                factory->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component));
            else if (std::strcmp (info.category, kVstComponentControllerClass) == 0)
                factory->createInstance (info.cid, Vst::IEditController::iid, reinterpret_cast<void**> (&controller));
        }

        if (component == nullptr || controller == nullptr)
            throw std::runtime_error ("the factory made no component or controller");

        component->initialize (&application);
        controller->initialize (&application);
        componentConnection = queryFrom<Vst::IConnectionPoint> (component);
        controllerConnection = queryFrom<Vst::IConnectionPoint> (controller);
        componentConnection->connect (controllerConnection);
        controllerConnection->connect (componentConnection);
        controller->setComponentHandler (&handler);

        MemoryStream componentState;
        component->getState (&componentState);
        componentState.seek (0, IBStream::kIBSeekSet, nullptr);
        controller->setComponentState (&componentState);

        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info;
            controller->getParameterInfo (i, info);
            ids[juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.title)))] = info.id;
            if ((info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
                programId = info.id;

            // The host starts from the declared defaults and sends the processor what differs.
            if (const auto value = controller->getParamNormalized (info.id); ! juce::exactlyEqual (value, info.defaultNormalizedValue))
                queue (info.id, value);
        }

        audio = queryFrom<Vst::IAudioProcessor> (component);
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, hosted::blockSize, hosted::sampleRate };
        audio->setupProcessing (setup);
        component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
        component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
        component->setActive (true);
        audio->setProcessing (true);
    }

    ~ArdourLikeHost()
    {
        audio->setProcessing (false);
        component->setActive (false);
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
        for (FUnknown* object : { static_cast<FUnknown*> (audio), static_cast<FUnknown*> (componentConnection),
                                  static_cast<FUnknown*> (controllerConnection) })
            object->release();
        controller->terminate();
        component->terminate();
        controller->release();
        component->release();
    }

    Vst::ParamID id (const char* title) const { return ids.at (title); }

    // A knob turned in the host: into the next block's queue and to the edit controller.
    void set (Vst::ParamID parameter, double value)
    {
        queue (parameter, value);
        controller->setParamNormalized (parameter, value);
    }

    void pickProgram (int program) { set (programId, program / 39.0); }

    // One block; what the plug-in reports comes back as the host's value and is sent back to it.
    void processBlock()
    {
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
        ParameterChanges output;
        data.outputParameterChanges = &output;

        audio->process (data);
        input.count = 0;

        for (int32 i = 0; i < output.count; ++i)
        {
            const auto& reported = output.queues[static_cast<size_t> (i)];
            if (reported.id != programId)
                set (reported.id, reported.value);
        }
    }

    // The blocks run on a thread of their own, as on a host's audio thread.
    void run (int blocks)
    {
        std::thread audioThread ([this, blocks]
        {
            for (int i = 0; i < blocks; ++i)
                processBlock();
        });
        audioThread.join();
    }

    juce::MemoryBlock saveState()
    {
        MemoryStream stream;
        component->getState (&stream);
        return { stream.getData(), static_cast<size_t> (stream.getSize()) };
    }

    // As a host reopens a project: the stored program first, then the saved state.
    void reopen (const juce::MemoryBlock& state, int program)
    {
        pickProgram (program);
        MemoryStream stream (const_cast<void*> (state.getData()), static_cast<TSize> (state.getSize()));
        component->setState (&stream);
        stream.seek (0, IBStream::kIBSeekSet, nullptr);
        controller->setComponentState (&stream);
    }

    double pluginValue (Vst::ParamID parameter) { return controller->getParamNormalized (parameter); }

    const std::map<juce::String, Vst::ParamID>& parameterIds() const { return ids; }

    std::map<Vst::ParamID, double> hostValues;

private:
    void queue (Vst::ParamID parameter, double value)
    {
        int32 index = 0;
        input.addParameterData (parameter, index)->addPoint (0, value, index);
        hostValues[parameter] = value;
    }

    HostApplication application;
    ComponentHandler handler;
    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IAudioProcessor* audio = nullptr;
    Vst::IConnectionPoint* componentConnection = nullptr;
    Vst::IConnectionPoint* controllerConnection = nullptr;
    std::map<juce::String, Vst::ParamID> ids;
    Vst::ParamID programId = Vst::kNoParamId;
    ParameterChanges input;
};

double savedValue (const juce::MemoryBlock& state, const char* parameterId)
{
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize())))
        if (const auto* child = xml->getChildByAttribute ("id", parameterId))
            return child->getDoubleAttribute ("value");

    return -1.0;
}

std::map<juce::String, double> savedValues (const juce::MemoryBlock& state)
{
    std::map<juce::String, double> values;

    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize())))
        for (const auto* child : xml->getChildWithTagNameIterator ("PARAM"))
            values[child->getStringAttribute ("id")] = child->getDoubleAttribute ("value");

    return values;
}

constexpr int snarePresence = 31;  // "mix" 69 %, "attack" 88 %
} // namespace

TEST (HostThreadRoundTrip, EditsAfterAProgramPickStandAndComeBackOnReopening)
{
    const std::pair<const char*, int> timings[] { { "edited at once", 0 }, { "edited after audio ran", 20 } };

    for (const auto& [timing, blocksBetween] : timings)
    {
        SCOPED_TRACE (timing);
        juce::MemoryBlock project;

        {
            ArdourLikeHost host;
            host.run (4);
            const auto mix = host.id ("Mix"), attack = host.id ("Attack Feel");

            host.pickProgram (snarePresence);
            host.run (blocksBetween);
            host.set (mix, 0.333);
            host.set (attack, 0.123);
            host.run (20);

            EXPECT_NEAR (host.hostValues[mix], 0.333, 1.0e-6);
            EXPECT_NEAR (host.hostValues[attack], 0.123, 1.0e-6);
            EXPECT_NEAR (host.pluginValue (mix), 0.333, 1.0e-6);

            project = host.saveState();
            EXPECT_NEAR (savedValue (project, "mix"), 33.3, 1.0e-4);
            EXPECT_NEAR (savedValue (project, "attack"), 12.3, 1.0e-4);
        }

        ArdourLikeHost reopened;
        reopened.run (4);
        reopened.reopen (project, snarePresence);
        reopened.run (20);

        const auto resaved = reopened.saveState();
        EXPECT_NEAR (savedValue (resaved, "mix"), 33.3, 1.0e-4);
        EXPECT_NEAR (savedValue (resaved, "attack"), 12.3, 1.0e-4);
        EXPECT_NEAR (reopened.hostValues[reopened.id ("Mix")], 0.333, 1.0e-6);
        EXPECT_NEAR (reopened.hostValues[reopened.id ("Attack Feel")], 0.123, 1.0e-6);
    }
}

// Picked as Ardour's "new plug-in with a preset" picks it: before the plug-in has processed a block,
// while the first block's queue still holds the values the host sent on creating it.
TEST (HostThreadRoundTrip, AProgramPickedBeforeTheFirstBlockIsAppliedWhole)
{
    ArdourLikeHost reference;
    reference.run (4);
    reference.pickProgram (snarePresence);
    reference.run (20);
    const auto programState = savedValues (reference.saveState());

    for (const auto editedAtOnce : { false, true })
    {
        SCOPED_TRACE (editedAtOnce ? "edited at once" : "not edited");
        ArdourLikeHost host;
        const auto mix = host.id ("Mix"), attack = host.id ("Attack Feel");

        host.pickProgram (snarePresence);
        if (editedAtOnce)
        {
            host.set (mix, 0.333);
            host.set (attack, 0.123);
        }
        host.run (20);

        auto expectedState = programState;
        if (editedAtOnce)
        {
            expectedState["mix"] = 33.3;
            expectedState["attack"] = 12.3;
        }

        for (const auto& [parameterId, value] : savedValues (host.saveState()))
            EXPECT_NEAR (value, expectedState[parameterId], 1.0e-4) << parameterId;

        for (const auto& [title, parameter] : host.parameterIds())
        {
            const auto expected = editedAtOnce && parameter == mix      ? 0.333
                                : editedAtOnce && parameter == attack ? 0.123
                                                                      : reference.hostValues[parameter];
            EXPECT_NEAR (host.hostValues[parameter], expected, 1.0e-6) << title;
        }
    }
}
