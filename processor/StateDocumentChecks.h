#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Checks that keep damaged state documents away from the parts of JUCE's XML reader that
// mishandle them, and that tidy what it reads.

// True when the chunk's XML text (what getXmlFromBinary would read) can be parsed safely: it is
// well-formed UTF-8, holds no processing instruction after its XML declaration and no document
// type declaration. The reader runs past the end of its buffer on malformed UTF-8, loops for
// ever on a processing instruction followed by text inside an element (also when an entity
// expands to one), and recurses without end on a self-referencing entity. The plug-in never
// writes any of these.
bool isSafeStateChunk (const void* data, int sizeInBytes);

// The same test for a document already held as text (a slot document).
bool isSafeStateDocument (const juce::String& document);

// Tidies a tree read from a state document, in this tree and all below it: of a repeated
// attribute only the first is kept (the reader keeps every copy, while a value tree reads the
// first and a save writes the last), and a "value" that is not a finite number is dropped, so
// that its parameter takes its default rather than NaN.
void tidyRestoredTree (juce::ValueTree& tree);
