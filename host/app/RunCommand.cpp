// `pagehost run SCRIPT`: several commands in one host session, one a line.
// Blank lines and lines starting with # are skipped; words split at blanks,
// with double quotes keeping blanks inside a word.
#include <fstream>

#include "app/AppCommand.h"
#include "core/Host.h"

namespace pagehost::app {
namespace {

// Quotes are dropped and only switch the quoted state, so a blank inside quotes stays in the word,
// `""` alone still yields an empty word, and an unclosed quote keeps the rest of the line as one
// word; runs of blanks outside quotes add nothing. Example: `save "my doc.pdf"  x` gives save, my
// doc.pdf, x.
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

// The option is bound to a string now but read only when the returned run is called after parsing,
// so the string lives in a shared_ptr that the lambda keeps alive.
CommandRun SetupRun(CLI::App& sub) {
    auto script = std::make_shared<std::string>();
    sub.add_option("SCRIPT", *script, "File with one command a line")->required();
    return [script](Host& host) {
        std::ifstream in(*script);
        if (!in)
            return Fail(*script + ": cannot open the script");
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            const auto words = SplitWords(line);
            // rfind from position 0 is a starts-with test, so any first word beginning with #
            // marks a comment, quoted or not.
            if (words.empty() || words[0].rfind('#', 0) == 0)
                continue;
            if (words[0] == "run")
                return Fail(*script + ":" + std::to_string(number) + ": run cannot nest");
            // Every line runs in the same host, in order; the first status other than kExitOK
            // stops the script and is returned as the whole run's status.
            const int status = RunCommand(host, words);
            if (status != kExitOK) {
                std::fprintf(stderr, "pagehost: %s:%d: the command failed\n", script->c_str(),
                             number);
                return status;
            }
        }
        return kExitOK;
    };
}

const AppCommand gRun("run", "Run the commands of a script in one host session", SetupRun);

}  // namespace
}  // namespace pagehost::app
