#pragma once

#include <cstddef>
#include <cstdint>

// Known defects of JUCE 8.0.6's XML reader that a chunk reaches through setStateInformation.

// True for a chunk whose text is not well-formed UTF-8 (the reader steps past the end of its
// buffer) or that holds a processing instruction inside an element, in its document or in a
// slot document at any depth (the reader loops for ever). The fuzzer skips such chunks;
// reproducers are kept in tests/fuzz/framework-defects.
bool breaksTheXmlReader (const std::uint8_t* data, std::size_t size);

// True for a chunk in which an element of its document or of a slot document (at any depth)
// repeats an attribute. The reader keeps every copy, the restored tree reads the first one and
// a save writes the last one, so such a chunk does not survive a save and restore unchanged.
bool repeatsAnAttribute (const std::uint8_t* data, std::size_t size);
