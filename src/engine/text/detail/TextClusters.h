#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mk {
class FontChain;
}

namespace mk::detail {

// One user-perceived character (a base and its combining marks) with the
// font that draws it and where a line may break.
struct TextCluster {
  std::u32string codePoints;
  std::string utf8;
  std::size_t font = 0;
  bool space = false;        // breakable white space, dropped at line ends
  bool breakBefore = false;  // a wrapped line may start here
};

// Splits one paragraph (normalised UTF-8 without line breaks) into clusters.
// Controls and default-ignorable code points are dropped (a zero-width space
// or soft hyphen leaves a break opportunity); a tab becomes a space.
std::vector<TextCluster> SplitClusters(FontChain& chain, std::string_view paragraph);

// Splits normalised text at "\n", "\r\n", "\r", U+2028 and U+2029.
std::vector<std::string_view> SplitParagraphs(std::string_view text);

}  // namespace mk::detail
