// The settings file: the profile-file reading rules, writes that touch one key
// and nothing else, the atomic replacement, refused writes, other processes
// writing the same file, and files no editor should ever have produced.
#include "settings/IniDocument.h"
#include "settings/IniFile.h"
#include "system/Paths.h"

#include "support/Fakes.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using pm::test::namedByPrint;

using namespace pm;
using pm::test::TempDir;
namespace fs = std::filesystem;

// Runs body in a child process and returns its exit code (-1 when it died).
template <class Body>
int inChild(Body body)
{
    // The child leaves by _exit, which runs no exit handlers and flushes no inherited output
    // buffers. Returning instead would carry on the test in two processes and remove the temporary
    // folder under the parent.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit codes lie between 0 and 255, so -1 cannot be confused with anything body returned.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Names of the files in a folder, apart from the lock file beside the settings.
std::vector<std::string> filesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() != ".lock")
            names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted and tests can compare them with a
    // fixed list. Subfolders are listed as well as files.
    std::sort(names.begin(), names.end());
    return names;
}

// --- reading ---------------------------------------------------------------------------

enum class As { Integer, Bool, String };

// One row holds a file's whole text, the question put to it and the answer. Fallback and answer
// are kept as text so that integers, booleans and strings share one table; readAs converts them
// for the call and back.
struct ReadCase {
    const char* what;
    const char* file;
    const char* section;
    const char* key;
    As as;
    const char* fallback;  // an integer (or 0/1) for Integer and Bool
    const char* expected;
};

// Brings the three kinds of read to one text form: 31 becomes "31", and a boolean "1" or "0". The
// fallback of an Integer or Bool row must be a number, since std::stoi throws on anything else.
std::string readAs(const IniFile& ini, const ReadCase& c)
{
    switch (c.as) {
    case As::Integer:
        return std::to_string(ini.ReadInteger(c.section, c.key, std::stoi(c.fallback)));
    case As::Bool:
        return ini.ReadBool(c.section, c.key, std::stoi(c.fallback) != 0) ? "1" : "0";
    case As::String:
        break;
    }
    return ini.ReadString(c.section, c.key, c.fallback);
}

// A decimal outside 32 bits gives the fallback, while a hexadecimal number may use all 32 bits and
// wraps: 0xFFFFFFFF reads as -1 and 0x100000000 as the fallback. Leading zeros do not count
// towards that limit. Of repeated sections the first one found is the only one searched, so a key
// that stands just in the second is missing.
const ReadCase readCases[] = {
    {"decimal", "[p]\nk=42\n", "p", "k", As::Integer, "-1", "42"},
    {"negative decimal", "[p]\nk=-17\n", "p", "k", As::Integer, "-1", "-17"},
    {"explicit plus", "[p]\nk=+8\n", "p", "k", As::Integer, "-1", "8"},
    {"lowest integer", "[p]\nk=-2147483648\n", "p", "k", As::Integer, "-1", "-2147483648"},
    {"decimal beyond 32 bits", "[p]\nk=2147483648\n", "p", "k", As::Integer, "-1", "-1"},
    {"hexadecimal", "[p]\nk=0x1F\n", "p", "k", As::Integer, "-1", "31"},
    {"hexadecimal, capital X", "[p]\nk=0X1f\n", "p", "k", As::Integer, "-1", "31"},
    {"hexadecimal with leading zeros", "[p]\nk=0x000000001F\n", "p", "k", As::Integer, "-1", "31"},
    {"hexadecimal wraps to negative", "[p]\nk=0xFFFFFFFF\n", "p", "k", As::Integer, "-1", "-1"},
    {"hexadecimal beyond 32 bits", "[p]\nk=0x100000000\n", "p", "k", As::Integer, "7", "7"},
    {"bare 0x", "[p]\nk=0x\n", "p", "k", As::Integer, "7", "7"},
    {"bad hex digit", "[p]\nk=0x1G\n", "p", "k", As::Integer, "7", "7"},
    {"no number", "[p]\nk=abc\n", "p", "k", As::Integer, "-1", "-1"},
    {"number then text", "[p]\nk=12abc\n", "p", "k", As::Integer, "-1", "-1"},
    {"empty value", "[p]\nk=\n", "p", "k", As::Integer, "5", "5"},
    {"missing key", "[p]\nj=1\n", "p", "k", As::Integer, "5", "5"},
    {"missing section", "[q]\nk=1\n", "p", "k", As::Integer, "5", "5"},
    {"blanks around name and value", "[p]\n  k \t=  42 \t\n", "p", "k", As::Integer, "-1", "42"},
    {"section and key in another case", "[PiMbO1]\nHEALTH=7\n", "pimbo1", "health", As::Integer,
     "-1", "7"},
    {"blanks inside the brackets", "[ p ]\nk=3\n", "p", "k", As::Integer, "-1", "3"},
    {"first of duplicate keys", "[p]\nk=1\nK=2\n", "p", "k", As::Integer, "-1", "1"},
    {"first of duplicate sections", "[p]\nk=1\n[P]\nk=2\nj=3\n", "p", "k", As::Integer, "-1", "1"},
    {"keys of a repeated section stay unseen", "[p]\nk=1\n[P]\nj=3\n", "p", "j", As::Integer,
     "-1", "-1"},
    {"comment line is no key", "[p]\n;k=1\n", "p", "k", As::Integer, "5", "5"},
    {"key before any section", "k=1\n[p]\n", "p", "k", As::Integer, "5", "5"},
    {"after a byte-order mark", "\xEF\xBB\xBF[p]\nk=9", "p", "k", As::Integer, "-1", "9"},
    {"CRLF line ends", "[p]\r\nk=9\r\nj=8\r\n", "p", "j", As::Integer, "-1", "8"},
    {"missing final newline", "[p]\nk=9", "p", "k", As::Integer, "-1", "9"},
    {"boolean 1", "[p]\nb=1\n", "p", "b", As::Bool, "0", "1"},
    {"boolean 0", "[p]\nb=0\n", "p", "b", As::Bool, "1", "0"},
    {"boolean any other number", "[p]\nb=-5\n", "p", "b", As::Bool, "0", "1"},
    {"boolean hex zero", "[p]\nb=0x0\n", "p", "b", As::Bool, "1", "0"},
    {"boolean no number", "[p]\nb=yes\n", "p", "b", As::Bool, "0", "0"},
    {"boolean missing", "[p]\n", "p", "b", As::Bool, "1", "1"},
    {"raw text with commas, quotes and =", "[p]\ns=  a, \"b\" = c; d  \n", "p", "s", As::String,
     "?", "a, \"b\" = c; d"},
    {"text keeps inner blanks", "[p]\ns=Pimbo  Ploxby\r\n", "p", "s", As::String, "?",
     "Pimbo  Ploxby"},
    {"missing text", "[p]\n", "p", "s", As::String, "fallback", "fallback"},
    // Line breaks: CR, LF and CRLF each end a line.
    {"CR line ends", "[p]\rk=9\rj=8\r", "p", "j", As::Integer, "-1", "8"},
    {"CR then CRLF, first key", "[p]\ra=1\rb=2\r\n", "p", "a", As::String, "?", "1"},
    {"CR then CRLF, second key", "[p]\ra=1\rb=2\r\n", "p", "b", As::String, "?", "2"},
    {"CR CR LF is two line ends", "[p]\r\nk=1\r\r\nj=2\r\n", "p", "k", As::Integer, "-1", "1"},
    {"LF CR is two line ends", "[p]\n\rk=1\n\r", "p", "k", As::Integer, "-1", "1"},
    {"section header ended by CR", "[a]\rk=1\n[p]\rk=2", "p", "k", As::Integer, "-1", "2"},
    // Blanks around names.
    {"blanks around the section name", "[ \tpimbo1 ]\n health =5\n", "pimbo1", "health",
     As::Integer, "-1", "5"},
    {"names asked for with blanks", "[pimbo1]\nhealth=5\n", " pimbo1 ", " health\t",
     As::Integer, "-1", "5"},
    // One pair of matching quotes around a value is dropped.
    {"double-quoted integer", "[p]\nhealth=\"64\"\n", "p", "health", As::Integer, "-1", "64"},
    {"single-quoted integer", "[p]\nk='0x1F'\n", "p", "k", As::Integer, "-1", "31"},
    {"quotes inside blanks", "[p]\ns=  \" padded \"  \n", "p", "s", As::String, "?",
     " padded "},
    {"only the outer pair", "[p]\ns=\"a\"b\"\n", "p", "s", As::String, "?", "a\"b"},
    {"empty quotes", "[p]\ns=\"\"\n", "p", "s", As::String, "?", ""},
    {"lone quote stays", "[p]\ns=\"\n", "p", "s", As::String, "?", "\""},
    {"unbalanced quote stays", "[p]\ns=\"abc\n", "p", "s", As::String, "?", "\"abc"},
    {"mixed quotes stay", "[p]\ns='abc\"\n", "p", "s", As::String, "?", "'abc\""},
    // Vertical tabs and form feeds are blanks like spaces and tabs.
    {"integer ending in a vertical tab", "[p]\nk=42\v\n", "p", "k", As::Integer, "-1", "42"},
    {"integer ending in a form feed", "[p]\nk=0x1F\f\n", "p", "k", As::Integer, "-1", "31"},
    {"text among form feeds and vertical tabs", "[p]\ns=\f\v Pimbo \t\v\f\n", "p", "s",
     As::String, "?", "Pimbo"},
    {"quotes inside vertical tabs", "[p]\ns=\v\"64\"\v\n", "p", "s", As::String, "?", "64"},
    {"key and section names among form feeds", "[\fp\v]\n\fk\v=5\n", "p", "k", As::Integer,
     "-1", "5"},
};

// gtest calls PrintTo when it shows a parameter; without it a failing case would be shown as raw
// bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FollowsTheProfileRules)
{
    const ReadCase& c = GetParam();
    TempDir dir;
    dir.write("pimbo.INI", c.file);
    // The file is read through a new IniFile in a new folder, so no earlier case can have left
    // anything in the cache for this path.
    EXPECT_EQ(readAs(IniFile(dir / "pimbo.INI"), c), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, IniRead, ::testing::ValuesIn(readCases), namedByPrint);

TEST(IniFile, MissingFileReadsDefaultsAndIsNotCreatedByReading)
{
    TempDir dir;
    const IniFile ini(dir / "pimbo.INI");
    EXPECT_EQ(ini.ReadInteger("pimbo1", "health", -1), -1);
    EXPECT_TRUE(ini.ReadBool("pimbo1", "startup", true));
    EXPECT_EQ(ini.ReadString("Configuration", "Name", "none"), "none");
    // Three reads of different kinds have gone before, and none may have made the file as a side
    // effect.
    EXPECT_FALSE(fs::exists(dir / "pimbo.INI"));
}

// --- writing one key ---------------------------------------------------------------------

struct WriteCase {
    const char* what;
    std::string before;
    const char* section;
    const char* key;
    // These are std::string and not plain pointers because a value may contain a NUL. The case
    // with one gives its length, 19, since a literal would otherwise end at the NUL.
    std::string value;
    std::string after;
};

// Added lines take the file's own kind of line break, with one exception: a lone CR next to a
// following LF would merge into a single CRLF. Adding z to "[a]\rx=1\n\n[b]\r" therefore ends the
// new line with CRLF, or the empty line after it would vanish. In values each CR, LF and NUL
// becomes one blank, so "one\r\n[evil]" is written with two blanks before the bracket.
const WriteCase writeCases[] = {
    {"changes the value and nothing else",
     "; top\n[a]\nx=1\n; note\n\ny =  old value  \nz=3\n\n[b]\ny=2\n", "a", "y", "new",
     "; top\n[a]\nx=1\n; note\n\ny =  new\nz=3\n\n[b]\ny=2\n"},
    {"keeps CRLF line ends", "[a]\r\nx=1\r\ny=2\r\n", "A", "X", "10", "[a]\r\nx=10\r\ny=2\r\n"},
    {"keeps the spelling of names", "[PIMBO1]\nHealth=5\n", "pimbo1", "health", "6",
     "[PIMBO1]\nHealth=6\n"},
    {"changes only the first of duplicate keys", "[a]\nx=1\nx=2\n", "a", "x", "9",
     "[a]\nx=9\nx=2\n"},
    {"adds a key after the last key of its section",
     "[a]\nx=1\n\n; about b\n[b]\ny=2\n", "a", "z", "3",
     "[a]\nx=1\nz=3\n\n; about b\n[b]\ny=2\n"},
    {"adds a key under a section without keys", "[a]\n\n[b]\ny=2\n", "a", "z", "3",
     "[a]\nz=3\n\n[b]\ny=2\n"},
    {"adds a key with CRLF to a CRLF file", "[a]\r\nx=1\r\n", "a", "z", "3",
     "[a]\r\nx=1\r\nz=3\r\n"},
    {"adds a missing section at the end", "[a]\nx=1\n", "b", "y", "2", "[a]\nx=1\n\n[b]\ny=2\n"},
    {"starts an empty file", "", "pimbo1", "health", "100", "[pimbo1]\nhealth=100\n"},
    {"ends the last line before adding", "[a]\nx=1", "a", "z", "3", "[a]\nx=1\nz=3\n"},
    {"ends the last line before a new section", "[a]\nx=1", "b", "y", "2",
     "[a]\nx=1\n\n[b]\ny=2\n"},
    {"ends the last line when it changes another key", "[a]\nx=1\ny=2", "a", "x", "5",
     "[a]\nx=5\ny=2\n"},
    {"ends the last line in the file's own line break", "[a]\r\nx=1\r\ny=2", "a", "y", "3",
     "[a]\r\nx=1\r\ny=3\r\n"},
    {"keeps blanks and the end-of-file mark after the last line", "[a]\r\nx=1\r\n\x1a", "a", "x", "2",
     "[a]\r\nx=2\r\n\x1a"},
    {"keeps a byte-order mark", "\xEF\xBB\xBF[a]\nx=1\n", "a", "x", "2", "\xEF\xBB\xBF[a]\nx=2\n"},
    {"turns line breaks and NUL into blanks", "[a]\nx=1\n", "a", "x",
     std::string("one\r\n[evil]\nk=v\0two", 19), "[a]\nx=one  [evil] k=v two\n"},
    {"changes a value in a CR file", "[a]\rx=1\ry=2\r", "a", "x", "10", "[a]\rx=10\ry=2\r"},
    {"adds a key with CR to a CR file", "[a]\rx=1\r\r[b]\ry=2\r", "a", "z", "3",
     "[a]\rx=1\rz=3\r\r[b]\ry=2\r"},
    {"adds a section with CR to a CR file", "[a]\rx=1\r", "b", "y", "2",
     "[a]\rx=1\r\r[b]\ry=2\r"},
    {"adds a key after a last line ended by a lone CR", "[a]\r\nx=1\r", "a", "z", "3",
     "[a]\r\nx=1\rz=3\r\n"},
    {"adds a section after a last line ended by a lone CR", "[a]\nx=1\r", "b", "y", "2",
     "[a]\nx=1\r\r\n[b]\ny=2\n"},
    {"a CR line end added before an empty LF line keeps it", "[a]\rx=1\n\n[b]\r", "a", "z", "3",
     "[a]\rx=1\nz=3\r\n\n[b]\r"},
    {"keeps the blanks of hand-edited names", "[ pimbo1 ]\r\n health = 5\r\n", "pimbo1",
     "health", "6", "[ pimbo1 ]\r\n health = 6\r\n"},
    {"writes names without their blanks", "", " pimbo1 ", "\thealth ", "6",
     "[pimbo1]\nhealth=6\n"},
    {"replaces a quoted value whole", "[p]\nhealth=\"64\"\n", "p", "health", "65",
     "[p]\nhealth=65\n"},
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.what; }

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, TouchesOnlyItsKey)
{
    const WriteCase& c = GetParam();
    TempDir dir;
    dir.write("pimbo.INI", c.before);
    IniFile(dir / "pimbo.INI").WriteString(c.section, c.key, c.value);
    // The whole file is compared byte by byte and not read back through IniFile, so a change to a
    // comment, a blank or a line end elsewhere shows as well.
    EXPECT_EQ(dir.read("pimbo.INI"), c.after) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, IniWrite, ::testing::ValuesIn(writeCases), namedByPrint);

TEST(IniFile, WrittenValueWithLineBreaksStartsNoKeyOrSection)
{
    TempDir dir;
    IniFile ini(dir / "pimbo.INI");
    ini.WriteString("a", "x", "first\n[b]\ny=2");
    // The cache belongs to the class, so a new IniFile on the same path could still be served from
    // it. Clearing it makes the following reads parse what is really on the disk.
    IniFile::clearCache();
    EXPECT_EQ(ini.ReadString("a", "x", "?"), "first [b] y=2");
    // Had the line breaks been kept, the file would now contain a section b in which y is 2.
    EXPECT_EQ(ini.ReadString("b", "y", "none"), "none");
}

TEST(IniFile, IntegersAndBooleansAreWrittenAsDecimalAndOneOrZero)
{
    TempDir dir;
    IniFile ini(dir / "pimbo.INI");
    // The lowest int has to be computed: 2147483648 does not fit an int, so a minus sign in front
    // of it would give a wider type.
    ini.WriteInteger("a", "n", -2147483647 - 1);
    ini.WriteBool("a", "t", true);
    ini.WriteBool("a", "f", false);
    EXPECT_EQ(dir.read("pimbo.INI"), "[a]\nn=-2147483648\nt=1\nf=0\n");
}

// A run of writes against a plain model of the keys: after every write, reads
// through the cached copy and through a fresh parse of the file must agree with
// the model. Files without a final newline, with empty values, CRLF and
// duplicates are where a cached copy drifts from the file.
TEST(IniFile, CachedCopyAgreesWithTheFileAfterEveryWrite)
{
    const std::string starts[] = {
        "",
        "[s]\na=1",
        "[s]",
        "\xEF\xBB\xBF[S]\r\nA = 1 \r\n; c\r\n\r\n[t]\r\nb=2\r\n",
        "[s]\na=\n[s]\na=dup\n[t]\nc=",
    };
    struct Step {
        const char* section;
        const char* key;
        const char* value;
    };
    // The steps set values, empty them and set them again, add keys to present sections, and bring
    // in section u, which none of the starting files has. The value a, b = "c" ends in a quote but
    // does not begin with one, so it must come back with both quotes.
    const Step steps[] = {
        {"s", "a", ""},      {"s", "a", "xyz"}, {"s", "b", "2"},   {"t", "c", ""},
        {"s", "a", "a, b = \"c\""}, {"t", "c", "7"}, {"u", "d", "x"}, {"s", "b", ""},
        {"s", "e", "5"},     {"t", "c", ""},    {"s", "a", "1"},   {"u", "d", ""},
    };
    for (const std::string& start : starts) {
        SCOPED_TRACE(start);
        TempDir dir;
        dir.write("pimbo.INI", start);
        IniFile ini(dir / "pimbo.INI");
        // Starts empty and gains a key when a step writes it, so what is compared after each step
        // is all that has been written so far.
        std::map<std::pair<std::string, std::string>, std::string> model;
        for (const Step& step : steps) {
            ini.WriteString(step.section, step.key, step.value);
            model[{step.section, step.key}] = step.value;
            // Read under another name, the copy cannot be answered from what is cached for the
            // original. It is overwritten at every step, so reading it also requires that the
            // change to copy.ini is noticed.
            fs::copy_file(dir / "pimbo.INI", dir / "copy.ini", fs::copy_options::overwrite_existing);
            const IniFile copy(dir / "copy.ini");
            for (const auto& [name, value] : model) {
                EXPECT_EQ(ini.ReadString(name.first, name.second, "<missing>"), value)
                    << "cached, after writing " << step.key << "=" << step.value;
                EXPECT_EQ(copy.ReadString(name.first, name.second, "<missing>"), value)
                    << "parsed afresh, after writing " << step.key << "=" << step.value;
            }
        }
    }
}

// Files whose lines end in every mix of CR, LF and CRLF (and blank lines made
// of them): whatever a write adds or changes, every other key keeps its value,
// and the edited text reads as a fresh parse of it does. All 9072 files, in
// memory.
TEST(IniDocument, WriteKeepsEveryOtherValueWhateverTheLineEnds)
{
    // The first six can stand after any line. The seventh, no break at all, is for the last line;
    // between two lines it would run them together.
    const std::string_view breaks[] = {"\n", "\r", "\r\n", "\r\r\n", "\n\r", "\r\r", ""};
    const char* const lines[] = {"[a]", "x=1", "y=2", "[b]", "z=3"};
    struct Step {
        const char* section;
        const char* key;
    };
    // Between them the steps change a key in the first and in the last section, add one to each of
    // these, and add a new section at the end.
    const Step steps[] = {{"a", "x"}, {"a", "w"}, {"b", "z"}, {"b", "v"}, {"c", "u"}};
    const std::pair<const char*, const char*> others[] = {{"a", "x"}, {"a", "y"}, {"b", "z"}};
    int failures = 0;
    // The number is read as five digits, four in base 6 and the last in base 7: 6 * 6 * 6 * 6 * 7
    // = 9072. Combination 8, for example, gives 8 % 6 = 2, CRLF after [a], then 8 / 6 = 1, CR
    // after x=1, and LF after the rest. The limit on failures keeps a broken rule from filling the
    // log with thousands of files.
    for (int combination = 0; combination < 6 * 6 * 6 * 6 * 7 && failures < 5; ++combination) {
        std::string before;
        int rest = combination;
        for (const char* line : lines) {
            // The last line may lack its line end; the others may not.
            const int kinds = line == lines[4] ? 7 : 6;
            before.append(line).append(breaks[rest % kinds]);
            rest /= kinds;
        }
        for (const Step& step : steps) {
            IniDocument edited(before);
            edited.set(step.section, step.key, "9");
            // Parsed from the edited text alone. Comparing it with the edited document shows
            // whether set() left its own view of the text in step with the text.
            const IniDocument fresh(edited.text());
            bool right = true;
            // The cast gives both pointers one type, without which the braced list could not be
            // deduced.
            for (const IniDocument* document : {static_cast<const IniDocument*>(&edited), &fresh}) {
                for (const auto& [section, key] : others) {
                    // The key decides the value, because x, y and z each stand in just one
                    // section. The key being written is expected as 9 and the others as they were.
                    // The std::string makes this a comparison of text and not of pointers.
                    const char* expected = key == std::string(step.key) ? "9"
                        : key[0] == 'x'                               ? "1"
                        : key[0] == 'y'                               ? "2"
                                                                      : "3";
                    right = right && document->find(section, key) == expected;
                }
                right = right && document->find(step.section, step.key) == "9";
            }
            if (!right) {
                ++failures;
                // PrintToString escapes CR and LF, without which the failing files would look
                // alike in the log.
                ADD_FAILURE() << ::testing::PrintToString(before) << " writing " << step.key
                              << " gave " << ::testing::PrintToString(edited.text());
            }
        }
    }
}

// What a write leaves in the cache is read exactly as a fresh start would read
// the file: blanks around values and names, quotes.
TEST(IniFile, CachedCopyReadsWhatAFreshStartReads)
{
    struct Case {
        const char* section;
        const char* key;
        const char* written;
        const char* read;  // by section "s", key "k"
    };
    // Blanks around a written value are lost, blanks inside quotes are kept: "   padded   " reads
    // as "padded", but a quoted single blank reads as that blank. Of "a"b" the outer pair goes and
    // the inner quote stays.
    const Case cases[] = {
        {"s", "k", "   padded   ", "padded"},
        {"s", "k", "\t\"64\" ", "64"},
        {"s", "k", "'a b'", "a b"},
        {"s", "k", "\"a\"b\"", "a\"b"},
        {"s", "k", "\"", "\""},
        {"s", "k", "\" \"", " "},
        {" s ", " k ", "1", "1"},
        {"S\t", "\tK", "2", "2"},
    };
    // No file content, a plain key to be replaced, and a hand-spaced section and key in another
    // case, with a CR line end and no final line end. The written key has to find all of them.
    for (const char* start : {"", "[s]\nk=old\n", "[ S ]\r k =old"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::PrintToString(std::string(start)) + " writing "
                         + ::testing::PrintToString(std::string(c.written)));
            TempDir dir;
            dir.write("pimbo.INI", start);
            IniFile ini(dir / "pimbo.INI");
            ini.WriteString(c.section, c.key, c.written);
            EXPECT_EQ(ini.ReadString("s", "k", "<missing>"), c.read) << "cached";
            // The same question is asked before and after the cache is cleared. The first answer
            // comes after the write alone, the second must come from parsing the file.
            IniFile::clearCache();
            EXPECT_EQ(ini.ReadString("s", "k", "<missing>"), c.read) << "fresh";
        }
    }
}

// A name the file cannot hold would come back as another key, another section
// or a comment: the write is refused and the file stays as it was.
TEST(IniFile, NameTheFileCannotHoldIsRefused)
{
    struct Case {
        const char* section;
        const char* key;
    };
    // Each name would read back as something else: an empty key has no name, x=y would end at the
    // first =, [b] is a section header, ;x a comment, a line break splits the line, and a ] inside
    // a section name ends it early.
    const Case cases[] = {
        {"a", ""}, {"a", "  "}, {"a", "x=y"}, {"a", "[b]"}, {"a", ";x"}, {"a", "x\ny"},
        {"a", "x\ry"}, {"a]b", "x"}, {"a\nb", "x"}, {"a\rb", "x"},
    };
    TempDir dir;
    const std::string before = "[a]\nx=1\n";
    dir.write("pimbo.INI", before);
    IniFile ini(dir / "pimbo.INI");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.section)) + " "
                     + ::testing::PrintToString(std::string(c.key)));
        // The good change beside the bad one is not written either.
        EXPECT_THROW(ini.write({{"a", "x", "2"}, {c.section, c.key, "v"}}), SettingsError);
        EXPECT_EQ(dir.read("pimbo.INI"), before);
        // The refused change of x must not stay in the cache either, where it would be read as 2
        // though the file says 1.
        EXPECT_EQ(ini.ReadInteger("a", "x", -1), 1);
    }
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"pimbo.INI"});
}

// --- what sits at the settings path before the first start -------------------------------

// What the settings path holds, how the first settings file comes about, and
// under which umask; then what the path holds afterwards.
enum class AtPath { Nothing, DanglingLink, Folder };
// FirstWrite lets a plain IniFile write make the file. TemplateCopy has prepareSettingsFile make
// it from the template in the data folder.
enum class Start { FirstWrite, TemplateCopy };

struct FirstFileCase {
    const char* what;
    AtPath at;
    Start start;
    mode_t umask;
    mode_t mode;         // of the file made, through the link where there is one
    const char* refusal;  // part of the message of a refused write, or null
};

// The expected mode is 0666 without the bits of the umask: 022 leaves 0644, 002 leaves 0664, 077
// leaves 0600 and 027 leaves 0640. For a folder the mode is a mere 0, as that case ends before
// modes are compared. A folder makes a write fail with a message, while prepareSettingsFile
// returns the path without an error.
const FirstFileCase firstFileCases[] = {
    {"write, umask 022", AtPath::Nothing, Start::FirstWrite, 022, 0644, nullptr},
    {"write, umask 002", AtPath::Nothing, Start::FirstWrite, 002, 0664, nullptr},
    {"write, umask 077", AtPath::Nothing, Start::FirstWrite, 077, 0600, nullptr},
    {"template, umask 022", AtPath::Nothing, Start::TemplateCopy, 022, 0644, nullptr},
    {"template, umask 002", AtPath::Nothing, Start::TemplateCopy, 002, 0664, nullptr},
    {"template, umask 077", AtPath::Nothing, Start::TemplateCopy, 077, 0600, nullptr},
    {"dangling link, write", AtPath::DanglingLink, Start::FirstWrite, 027, 0640, nullptr},
    {"dangling link, template", AtPath::DanglingLink, Start::TemplateCopy, 027, 0640, nullptr},
    {"folder, write", AtPath::Folder, Start::FirstWrite, 022, 0, "it is a folder"},
    {"folder, template", AtPath::Folder, Start::TemplateCopy, 022, 0, nullptr},
};

void PrintTo(const FirstFileCase& c, std::ostream* os) { *os << c.what; }

class IniFirstFile : public ::testing::TestWithParam<FirstFileCase> {};

TEST_P(IniFirstFile, IsTheUsersNewFileWhereThePathLeads)
{
    const FirstFileCase& c = GetParam();
    TempDir dir;
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "config");
    fs::create_directories(dir / "dotfiles");
    const std::string templateText = "[pimbo1]\nhealth=100\n";
    dir.write("data/pimbo.INI", templateText);
    // The template is read-only, as an installed one may be. A copy that took over its mode would
    // fail the mode check, and the user could not save to it.
    fs::permissions(dir / "data" / "pimbo.INI", fs::perms(0444));
    const fs::path settings = dir / "config" / "pimbo.INI";
    fs::path file = settings;  // where the text ends up
    if (c.at == AtPath::DanglingLink) {
        // A relative link is counted from the folder it lies in, so this leads from config to
        // dotfiles. The target does not exist yet; its folder does.
        fs::create_symlink("../dotfiles/pimbo.INI", settings);
        file = dir / "dotfiles" / "pimbo.INI";
    } else if (c.at == AtPath::Folder) {
        // Something inside the folder shows afterwards that it was not emptied or replaced.
        fs::create_directories(settings / "inside");
    }

    // The umask belongs to the whole process, so it is changed just around the call under test and
    // put back before the checks, also when the write was refused.
    const mode_t before = ::umask(c.umask);
    std::string refusal;
    try {
        if (c.start == Start::TemplateCopy)
            EXPECT_EQ(prepareSettingsFile(dir / "config", dir / "data"), settings);
        else
            IniFile(settings).WriteInteger("pimbo1", "health", 100);
    } catch (const SettingsError& error) {
        refusal = error.what();
    }
    ::umask(before);
    IniFile::clearCache();

    if (c.refusal)
        EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    else
        EXPECT_EQ(refusal, "");
    // There is no file to examine in this case; it is enough that the folder and its content are
    // still there.
    if (c.at == AtPath::Folder) {
        EXPECT_TRUE(fs::is_directory(settings / "inside"));
        return;
    }
    EXPECT_EQ(fs::is_symlink(settings), c.at == AtPath::DanglingLink);
    ASSERT_TRUE(fs::is_regular_file(file));
    // fs::status follows links, so for a dangling link this is the mode of the file made at its
    // target.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(c.mode));
    EXPECT_EQ(IniFile(settings).ReadInteger("pimbo1", "health", -1), 100);
    // Nothing half-made stays beside it.
    EXPECT_EQ(filesIn(file.parent_path()), std::vector<std::string>{"pimbo.INI"});
}

INSTANTIATE_TEST_SUITE_P(Cases, IniFirstFile, ::testing::ValuesIn(firstFileCases), namedByPrint);

// --- the replacement --------------------------------------------------------------------------

TEST(IniFile, WriteReplacesTheFileWholeAndKeepsItsMode)
{
    TempDir dir;
    const std::string before = "[a]\nx=1\n";
    dir.write("pimbo.INI", before);
    fs::permissions(dir / "pimbo.INI", fs::perms(0640));
    // Opened before the write, this descriptor stays with the old file even after its name has
    // been given to a new one.
    const int reader = ::open((dir / "pimbo.INI").c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);

    IniFile(dir / "pimbo.INI").WriteInteger("a", "x", 2);

    // The old file was never opened for writing: a reader holding it sees it whole.
    std::string held(64, '\0');
    // pread returns -1 on failure, which as an unsigned size would be enormous; max turns it into
    // an empty string, and the comparison below then fails cleanly.
    held.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::pread(reader, held.data(), held.size(), 0))));
    ::close(reader);
    EXPECT_EQ(held, before);
    EXPECT_EQ(dir.read("pimbo.INI"), "[a]\nx=2\n");
    // A replacement is a new file and would get its mode from the umask, so the old 0640 has to be
    // carried over on purpose.
    EXPECT_EQ(fs::status(dir / "pimbo.INI").permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"pimbo.INI"});
}

// Dotfiles kept in a repository and linked into the settings folder: a write
// goes through the chain of links (relative ones counted from their own
// folder) into the real file, which is replaced in its own folder; the links
// stay links.
TEST(IniFile, WritesThroughLinksIntoTheRealFile)
{
    TempDir dir;
    fs::create_directories(dir / "dotfiles" / "pocketmin");
    fs::create_directories(dir / "config");
    dir.write("dotfiles/pocketmin/pimbo.INI", "[a]\nx=1\n");
    fs::create_symlink("pocketmin/pimbo.INI", dir / "dotfiles" / "current.ini");
    // The chain has two steps: config/pimbo.INI leads to dotfiles/current.ini, and that to
    // pocketmin/pimbo.INI counted from dotfiles. Counted from config, the second step would lead
    // nowhere.
    fs::create_symlink(dir / "dotfiles" / "current.ini", dir / "config" / "pimbo.INI");
    IniFile ini(dir / "config" / "pimbo.INI");

    ini.WriteInteger("a", "x", 2);
    // The second write depends on the first having left the links whole. Had it put a regular file
    // in a link's place, y would land there and be absent from the real file.
    ini.WriteInteger("a", "y", 3);

    EXPECT_TRUE(fs::is_symlink(dir / "config" / "pimbo.INI"));
    EXPECT_TRUE(fs::is_symlink(dir / "dotfiles" / "current.ini"));
    EXPECT_EQ(dir.read("dotfiles/pocketmin/pimbo.INI"), "[a]\nx=2\ny=3\n");
    IniFile::clearCache();
    EXPECT_EQ(ini.ReadInteger("a", "y", -1), 3);
    EXPECT_EQ(filesIn(dir / "config"), std::vector<std::string>{"pimbo.INI"});
    // The temporary file belongs in the real file's folder, and after the writes it must be gone
    // from there as well as from config.
    EXPECT_EQ(filesIn(dir / "dotfiles" / "pocketmin"), std::vector<std::string>{"pimbo.INI"});
}

TEST(IniFile, LinkToAMissingFileCreatesTheFileItNames)
{
    TempDir dir;
    fs::create_directories(dir / "dotfiles");
    fs::create_symlink("dotfiles/pimbo.INI", dir / "pimbo.INI");
    IniFile(dir / "pimbo.INI").WriteInteger("a", "x", 1);
    // The link must survive: moving a finished file onto the link's own path would have replaced
    // it and left the folder dotfiles empty.
    EXPECT_TRUE(fs::is_symlink(dir / "pimbo.INI"));
    EXPECT_EQ(dir.read("dotfiles/pimbo.INI"), "[a]\nx=1\n");
}

TEST(IniFile, LinkLoopIsRefused)
{
    TempDir dir;
    // Each link names the other, so following them has no end. The write has to give up with an
    // error and leave both links as they are.
    fs::create_symlink("two.ini", dir / "pimbo.INI");
    fs::create_symlink("pimbo.INI", dir / "two.ini");
    EXPECT_THROW(IniFile(dir / "pimbo.INI").WriteInteger("a", "x", 1), SettingsError);
    EXPECT_TRUE(fs::is_symlink(dir / "pimbo.INI"));
    EXPECT_TRUE(fs::is_symlink(dir / "two.ini"));
}

// Replacing a file that has other names would leave them with the old text.
TEST(IniFile, HardLinkedFileIsRefusedAndLeftAlone)
{
    TempDir dir;
    const std::string before = "[a]\nx=1\n";
    dir.write("pimbo.INI", before);
    // Two more names beside the first make a link count of 3, the number the message has to give.
    fs::create_hard_link(dir / "pimbo.INI", dir / "backup.ini");
    fs::create_hard_link(dir / "pimbo.INI", dir / "another.ini");
    IniFile ini(dir / "pimbo.INI");
    try {
        ini.WriteInteger("a", "x", 2);
        ADD_FAILURE() << "the write went ahead";
    } catch (const SettingsError& error) {
        EXPECT_NE(std::string(error.what()).find("3 hard links"), std::string::npos) << error.what();
    }
    EXPECT_EQ(dir.read("pimbo.INI"), before);
    EXPECT_EQ(fs::hard_link_count(dir / "pimbo.INI"), 3u);
    // Reads go on working after the refusal and give the old value, not the one that could not be
    // saved.
    EXPECT_EQ(ini.ReadInteger("a", "x", -1), 1);
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"another.ini", "backup.ini", "pimbo.INI"}));
}

// A writer killed in the middle of its save (here by the file size limit,
// whose signal ends it) leaves its temporary file behind; the next save
// removes it, and only files of that naming.
TEST(IniFile, NextSaveRemovesTheTemporaryFileOfAKilledWriter)
{
    TempDir dir;
    // The text has to be long enough that half its size is a limit the save runs into while it is
    // writing the temporary file.
    std::string before = "[a]\nx=1\n[filler]\n";
    for (int i = 0; i < 200; ++i)
        before += "line" + std::to_string(i) + "=words to make the save take more than one block\n";
    dir.write("pimbo.INI", before);
    // These two begin like a temporary file of the settings but are not named like one, so the
    // clean-up must pass them by.
    dir.write(".pimbo.INI.swp", "an editor's");
    dir.write(".pimbo.INI.backup", "a backup");
    const fs::path path = dir / "pimbo.INI";
    for (int kill = 0; kill < 3; ++kill) {
        EXPECT_EQ(inChild([&] {
                      // By default SIGXFSZ ends the process and may write a core file. The core
                      // limit of zero prevents that, as a core file in this folder would upset the
                      // count below.
                      std::signal(SIGXFSZ, SIG_DFL);
                      rlimit none{};
                      ::setrlimit(RLIMIT_CORE, &none);
                      rlimit limit{};
                      ::getrlimit(RLIMIT_FSIZE, &limit);
                      // Lowers the soft limit to half the old text. The new text is as long as the
                      // old, so the write gets past the limit halfway and the signal ends the
                      // child, which inChild reports as -1.
                      limit.rlim_cur = before.size() / 2;
                      ::setrlimit(RLIMIT_FSIZE, &limit);
                      IniFile(path).WriteInteger("a", "x", 2);
                      return 0;
                  }),
                  -1);
    }
    // Three files were there at the start and three were left behind. A save killed at this point
    // has thus not yet removed what earlier ones left; that takes a save that goes through.
    ASSERT_EQ(filesIn(dir.path()).size(), 6u) << "three killed writers left three files";
    EXPECT_EQ(dir.read("pimbo.INI"), before);

    IniFile(path).WriteInteger("a", "x", 3);
    EXPECT_EQ(filesIn(dir.path()),
              (std::vector<std::string>{".pimbo.INI.backup", ".pimbo.INI.swp", "pimbo.INI"}));
    EXPECT_EQ(IniFile(path).ReadInteger("a", "x", -1), 3);
}

TEST(IniFile, SeveralChangesLandInOneReplacement)
{
    TempDir dir;
    dir.write("pimbo.INI", "[a]\nx=1\n");
    IniFile ini(dir / "pimbo.INI");
    // The changes are applied in the order given, and a key still goes to its own section: z comes
    // after the change that adds section b, but lands under [a].
    ini.write({{"a", "x", "2"}, {"b", "y", "3"}, {"a", "z", "4"}});
    EXPECT_EQ(dir.read("pimbo.INI"), "[a]\nx=2\nz=4\n\n[b]\ny=3\n");
}

struct RefusedCase {
    const char* what;
    bool readOnlyFile;
    bool missingFolder;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class IniRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(IniRefused, ThrowsAndLeavesTheOldFile)
{
    const RefusedCase& c = GetParam();
    TempDir dir;
    const std::string before = "[a]\nx=1\n";
    dir.write("pimbo.INI", before);
    fs::path target = dir / "pimbo.INI";
    // Replacing a file by renaming needs leave to write to the folder, not to the file. A
    // read-only file would therefore be replaced without complaint unless the writer looks at its
    // mode and refuses.
    if (c.readOnlyFile)
        ::chmod(target.c_str(), 0444);
    if (c.missingFolder)
        target = dir / "gone" / "pimbo.INI";
    IniFile ini(target);
    EXPECT_THROW(ini.WriteInteger("a", "x", 2), SettingsError) << c.what;
    EXPECT_EQ(dir.read("pimbo.INI"), before);
    // With the folder missing there is no file behind this object, so the fallback -1 is right. In
    // the other case the old 1 must still be read, not the refused 2.
    EXPECT_EQ(ini.ReadInteger("a", "x", -1), c.missingFolder ? -1 : 1);
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"pimbo.INI"});
}

INSTANTIATE_TEST_SUITE_P(Cases, IniRefused,
                         ::testing::Values(RefusedCase{"read-only file", true, false},
                                           RefusedCase{"missing folder", false, true}),
                         namedByPrint);

// A full disk: the child may write no file larger than half the new settings,
// so the temporary copy cannot be completed.
TEST(IniFile, FullDiskThrowsAndLeavesTheOldFileWhole)
{
    TempDir dir;
    std::string before = "[a]\nx=1\n[filler]\n";
    for (int i = 0; i < 2000; ++i)
        before += "line" + std::to_string(i) + "=some words to fill the disk\n";
    dir.write("pimbo.INI", before);
    const fs::path path = dir / "pimbo.INI";
    const int outcome = inChild([&] {
        // With the signal ignored, a write past the limit fails with an error instead of ending
        // the process, which is how a full disk shows itself to a program.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // The limit is set in the child, so it ends with it and the parent can go on writing files
        // of any size.
        limit.rlim_cur = before.size() / 2;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            IniFile(path).WriteInteger("a", "x", 2);
        } catch (const SettingsError&) {
            return 0;
        } catch (...) {
            return 2;
        }
        return 1;
    });
    EXPECT_EQ(outcome, 0) << "1: the write claimed success; 2: another exception";
    EXPECT_EQ(dir.read("pimbo.INI"), before);
    // Unlike a killed writer, one that fails has the chance to remove its unfinished temporary
    // file, and must use it.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"pimbo.INI"});
}

// --- other processes ---------------------------------------------------------------------------

TEST(IniFile, NoticesAnotherProcessWritingBetweenTwoReads)
{
    TempDir dir;
    dir.write("pimbo.INI", "[a]\nx=1\n");
    const IniFile ini(dir / "pimbo.INI");
    // This first read fills the cache; without it the reads below would have no old value to
    // return by mistake.
    ASSERT_EQ(ini.ReadInteger("a", "x", -1), 1);

    // An editor rewriting the file in place, same size, same inode.
    dir.write("pimbo.INI", "[a]\nx=2\n");
    EXPECT_EQ(ini.ReadInteger("a", "x", -1), 2);

    // Another copy of the program replacing the file.
    const fs::path path = dir / "pimbo.INI";
    // The write is made in a child process so that it cannot touch this process's cache. The
    // parent has to find out from the file alone.
    ASSERT_EQ(inChild([&] {
                  IniFile(path).WriteInteger("a", "x", 3);
                  return 0;
              }),
              0);
    EXPECT_EQ(ini.ReadInteger("a", "x", -1), 3);
}

TEST(IniFile, TwoProcessesWritingAtOnceLoseNoUpdate)
{
    TempDir dir;
    dir.write("pimbo.INI", "[shared]\nstart=1\n");
    const fs::path path = dir / "pimbo.INI";
    constexpr int writes = 150;
    // The two processes use different key prefixes, so the right outcome does not depend on who
    // writes when. An update is lost if one process reads the file, the other saves, and the first
    // then saves its older text with its own key added.
    auto writer = [&](const char* prefix) {
        IniFile ini(path);
        for (int i = 0; i < writes; ++i)
            ini.WriteInteger("shared", prefix + std::to_string(i), i);
    };
    // The fork is written out here because inChild waits for the child to end, and the parent has
    // to be writing at the same time.
    const pid_t child = ::fork();
    if (child == 0) {
        // Whatever is thrown in the child becomes exit code 1, so it cannot travel up into a
        // second copy of the test run.
        try {
            writer("child");
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    writer("parent");
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    IniFile::clearCache();
    const IniFile ini(path);
    // Counts over 300 keys instead of checking each by itself, which gives one number instead of
    // up to 300 messages. A missing key reads as -1, which equals none of the values 0 to 149.
    int lost = 0;
    for (const char* prefix : {"parent", "child"})
        for (int i = 0; i < writes; ++i)
            lost += ini.ReadInteger("shared", prefix + std::to_string(i), -1) != i;
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(ini.ReadInteger("shared", "start", -1), 1);
}

// --- files nobody should have written ------------------------------------------------------------

TEST(IniFile, BinaryGarbageReadsDefaultsAndIsKeptByAWrite)
{
    TempDir dir;
    // The fixed seed makes the same bytes on every run, so a failure can be repeated. The bytes
    // include line breaks, brackets and NULs.
    std::mt19937 bytes(7);
    std::string garbage(256 * 1024, '\0');
    for (char& c : garbage)
        c = static_cast<char>(bytes());
    dir.write("pimbo.INI", garbage);
    IniFile ini(dir / "pimbo.INI");
    EXPECT_EQ(ini.ReadInteger("pimbo1", "health", -1), -1);

    ini.WriteInteger("pimbo1", "health", 55);
    const std::string after = dir.read("pimbo.INI");
    // The old bytes must stand unchanged at the front. The new section is added after them,
    // whatever the garbage looks like as lines.
    EXPECT_EQ(after.substr(0, garbage.size()), garbage);
    EXPECT_EQ(ini.ReadInteger("pimbo1", "health", -1), 55);
    IniFile::clearCache();
    // Read once from the cache and once from the file: the new section has to be found behind a
    // quarter of a megabyte of noise as well.
    EXPECT_EQ(ini.ReadInteger("pimbo1", "health", -1), 55);
}

TEST(IniFile, MegabyteLineIsOneValue)
{
    TempDir dir;
    // A single value of 1048576 characters, longer than a fixed line buffer would be likely to
    // hold; a split or shortened line would spoil this value or the key after it.
    const std::string big(1 << 20, 'w');
    const std::string before = "[a]\nbig=" + big + "\nafter=5\n";
    dir.write("pimbo.INI", before);
    IniFile ini(dir / "pimbo.INI");
    EXPECT_EQ(ini.ReadString("a", "big", ""), big);
    EXPECT_EQ(ini.ReadInteger("a", "after", -1), 5);
    ini.WriteInteger("a", "after", 6);
    EXPECT_EQ(dir.read("pimbo.INI"), "[a]\nbig=" + big + "\nafter=6\n");
}

TEST(IniFile, WritingIntoATenMegabyteFileChangesOneLine)
{
    TempDir dir;
    std::string before;
    // The shift is done before the comparison, so the loop runs until 10485760 bytes are reached.
    // At a little over 1200 bytes a section that makes more than 8000 sections, and section 5000
    // lies well inside the file.
    for (int s = 0; before.size() < 10u << 20; ++s) {
        before += "[section" + std::to_string(s) + "]\n";
        for (int k = 0; k < 20; ++k)
            before += "key" + std::to_string(k) + "=value " + std::to_string(s * 100 + k)
                + ", padded out to look like a statement line\n";
    }
    dir.write("pimbo.INI", before);
    IniFile ini(dir / "pimbo.INI");
    // Asked for in another spelling than the file's. The file's own section5000 and key7 must be
    // found and keep their case.
    ini.WriteString("Section5000", "KEY7", "changed");

    std::string expected = before;
    const std::string old = "[section5000]\nkey0=";
    // Every section has a key7, so the search begins at the header of section 5000. Including the
    // line break and key0 in the text ties the match to the header.
    const std::size_t line = expected.find("key7=", expected.find(old));
    // line + 5 steps over "key7=", and the length runs up to the line break but not over it, so
    // the value alone is exchanged.
    expected.replace(line + 5, expected.find('\n', line) - line - 5, "changed");
    EXPECT_EQ(dir.read("pimbo.INI"), expected);
    EXPECT_EQ(ini.ReadString("section5000", "key7", "?"), "changed");
    // The new value is shorter than the old one, so all text after it has moved forward. The next
    // key must still be read whole: 5000 * 100 + 8 = 500008.
    EXPECT_EQ(ini.ReadString("section5000", "key8", "?"),
              "value 500008, padded out to look like a statement line");
}

} // namespace
