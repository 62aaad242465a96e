#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Checks that keep damaged state documents away from the parts of JUCE's XML reader that
// mishandle them, and that tidy what it reads.

// True when the chunk's XML text (what getXmlFromBinary would read) can be parsed safely: it is
// well-formed UTF-8 and holds no processing instruction after its XML declaration. The reader
// runs past the end of its buffer on malformed UTF-8, and loops for ever on a processing
// instruction followed by text inside an element; the plug-in never writes either.
bool isSafeStateChunk (const void* data, int sizeInBytes);

// The same test for a document already held as text (a slot document).
bool isSafeStateDocument (const juce::String& document);

// The reader keeps every copy of a repeated attribute, while a value tree reads the first and
// a save writes the last. Keeps the first of each name, in this tree and all below it.
void keepFirstOfRepeatedProperties (juce::ValueTree& tree);
