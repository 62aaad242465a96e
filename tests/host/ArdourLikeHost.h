#pragma once

// The bundle driven through the bare VST3 interfaces as Ardour drives it: the host hands the
// plug-in's component and controller no run loop, so their calls come from a thread that is not
// the plug-in's message thread; blocks run on a thread of their own; on creating the plug-in the
// host queues for the first block every value that differs from its parameter's declared default;
// a program goes both to the edit controller and into the audio thread's parameter queue; every
// value the plug-in reports among a block's output parameter changes is written back to it; and a
// project is reopened by picking the stored program first and handing over the saved state after it.

#include <juce_core/juce_core.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <map>
#include <vector>

namespace bareVst3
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
    tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& pointValue) override;
    tresult PLUGIN_API addPoint (int32, Vst::ParamValue pointValue, int32& index) override;
};

// One point per parameter, the last one set.
struct ParameterChanges final : HostObject<Vst::IParameterChanges>
{
    std::vector<ValueQueue> queues = std::vector<ValueQueue> (64);
    int32 count = 0;

    int32 PLUGIN_API getParameterCount() override { return count; }
    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override;
    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override;
};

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
    ArdourLikeHost();
    ~ArdourLikeHost();

    Vst::ParamID id (const char* title) const { return ids.at (title); }

    // A knob turned in the host: into the next block's queue and to the edit controller.
    void set (Vst::ParamID parameter, double value);

    void pickProgram (int program) { set (programId, program / 39.0); }

    // One block; what the plug-in reports comes back as the host's value and is sent back to it.
    void processBlock();

    // The blocks run on a thread of their own, as on a host's audio thread.
    void run (int blocks);

    juce::MemoryBlock saveState();

    // As a host reopens a project: the stored program first, then the saved state.
    void reopen (const juce::MemoryBlock& state, int program);

    double pluginValue (Vst::ParamID parameter) { return controller->getParamNormalized (parameter); }

    // The plug-in's window, not yet attached to one of the host's.
    IPlugView* createView() { return controller->createView (Vst::ViewType::kEditor); }

    const std::map<juce::String, Vst::ParamID>& parameterIds() const { return ids; }

    std::map<Vst::ParamID, double> hostValues;

private:
    void queue (Vst::ParamID parameter, double value);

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
} // namespace bareVst3
