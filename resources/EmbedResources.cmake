# cmake -DOUTPUT=<file.cpp> -DINPUTS=<a;b;...> -P EmbedResources.cmake
# Writes each input as `const char <name>[]` and `const int <name>Size` in namespace BinaryData,
# the name being the file name with every character that is not a letter or digit made '_'.
set(body "// Generated from the files in resources/; do not edit.\n#include \"NorvelBinaryData.h\"\n\nnamespace BinaryData\n{\n")

foreach(input IN LISTS INPUTS)
    get_filename_component(file_name "${input}" NAME)
    string(REGEX REPLACE "[^A-Za-z0-9]" "_" symbol "${file_name}")
    file(READ "${input}" hex HEX)
    file(SIZE "${input}" size)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(REGEX REPLACE "(([^,]*,){16})" "\\1\n    " bytes "${bytes}")
    string(APPEND body "extern const char ${symbol}[] = {\n    ${bytes}'\\0' };\n")
    string(APPEND body "extern const int ${symbol}Size = ${size};\n\n")
endforeach()

string(APPEND body "} // namespace BinaryData\n")
file(WRITE "${OUTPUT}" "${body}")
