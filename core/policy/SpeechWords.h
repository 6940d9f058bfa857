// The words of the speech clips, for the caption strip. They come from the
// phrase table the clips were made from ("speech.txt", installed beside the
// clips): one line a clip, tab separated: the clip's number, the phases that
// draw it, its words, and the generator's options; a line starting with '#'
// is a comment. A damaged line is skipped; a missing table has no words.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace pm {

inline constexpr const char* speechWordsFileName = "speech.txt";

class SpeechWords {
public:
    static SpeechWords parse(std::string_view table);
    static SpeechWords load(const std::filesystem::path& file);

    // The words of clip `number`; empty when the table has none for it.
    std::string_view of(int16_t number) const;
    std::size_t size() const { return words_.size(); }

private:
    std::map<int16_t, std::string> words_;
};

} // namespace pm
