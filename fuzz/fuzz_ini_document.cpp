// The settings file's text in memory, no file system: any bytes parse, every
// read agrees with the plain reading of the text, a write changes exactly the
// key written and no line but its own (or, for names no file can hold, is
// refused and changes nothing), and the edited text parses afresh to the same
// values.
#include "IniFuzzing.h"

#include "settings/IniDocument.h"

#include <algorithm>
#include <stdexcept>

using namespace pm;
using namespace pm::fuzz;

namespace {

// Every key of the reading, and every name of a key line of the text (also
// the ones that must not be found), reads the same from the document.
void readsAgree(const IniDocument& document, const Reading& reading, const Input& input,
                const char* what)
{
    for (const auto& [names, value] : reading.values)
        require(document.find(names.first, names.second) == value, what, input,
                names.first + " / " + names.second);
    for (const auto& [section, key] : reading.keyLines) {
        const auto expected = reading.find(section, key);
        const auto found = document.find(section, key);
        require(found.has_value() == expected.has_value() && (!found || *found == *expected),
                what, input, section + " / " + key);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const Input input = decode(data, size);
    IniDocument document(input.text);
    Reading expected = readText(input.text);
    readsAgree(document, expected, input, "a parse reads otherwise than the plain reading");

    for (const Write& write : input.writes) {
        const std::string before = document.text();
        const bool storable = namesStorable(write.section, write.key);
        try {
            document.set(write.section, write.key, write.value);
        } catch (const std::invalid_argument&) {
            require(!storable, "names a file can hold were refused", input);
            require(document.text() == before, "a refused write changed the text", input);
            continue;
        }
        require(storable, "names no file can hold were written", input);
        // Only the written line changes; a new key adds its line, a new
        // section a blank line, its header and the key's line.
        const std::string section = foldName(write.section);
        const bool hadSection = std::any_of(expected.sections.begin(), expected.sections.end(),
                                            [&](const std::string& s) { return foldName(s) == section; });
        const bool hadKey = expected.find(write.section, write.key).has_value();
        const std::size_t linesBefore = lineCount(before);
        const std::size_t added = hadKey ? 0 : hadSection ? 1 : linesBefore == 0 ? 2 : 3;
        require(lineCount(document.text()) == linesBefore + added,
                "a write lost, joined or split lines", input, document.text());
        require(changedWithinOneLine(before, document.text()),
                "a write changed more than one line", input, document.text());
        if (!hadSection)
            expected.sections.push_back(write.section);
        expected.values[{foldName(write.section), foldName(write.key)}] =
            valueAfterWriting(write.value);
        expected.keyLines.emplace_back(write.section, write.key);

        const Reading reread = readText(document.text());
        require(reread.values == expected.values,
                "a write changed other keys than its own, or not its own", input,
                document.text());
        readsAgree(document, expected, input, "the edited document reads otherwise than the text");
        readsAgree(IniDocument(document.text()), expected, input,
                   "the edited text parses afresh otherwise");
    }
    return 0;
}
