#pragma once

#include "LevelerVectorPasses.h"

#include <hwy/targets.h>

#include <cstdint>
#include <string>
#include <vector>

namespace enginetest
{
// Every instruction set that the engine's vector passes are compiled for and this CPU has, as
// Highway's target bits, widest first.
inline std::vector<std::int64_t> instructionSetsOnThisMachine()
{
    std::vector<std::int64_t> sets;

    for (std::int64_t rest = hwy::SupportedTargets() & leveler::compiledInstructionSets(); rest != 0; rest &= rest - 1)
        sets.push_back (rest & -rest);

    return sets;
}

inline std::string instructionSetName (std::int64_t set)
{
    return hwy::TargetName (set);
}

// While it lives, the dispatcher takes the given set for the widest the CPU has.
class ForcedInstructionSet
{
public:
    explicit ForcedInstructionSet (std::int64_t set)
    {
        hwy::SetSupportedTargetsForTest (set);
        leveler::chooseInstructionSet();
    }

    ~ForcedInstructionSet()
    {
        hwy::SetSupportedTargetsForTest (0);
        leveler::chooseInstructionSet();
    }

    ForcedInstructionSet (const ForcedInstructionSet&) = delete;
    ForcedInstructionSet& operator= (const ForcedInstructionSet&) = delete;
};
} // namespace enginetest
