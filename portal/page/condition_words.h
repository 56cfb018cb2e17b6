#pragma once
// The condition words that have pictures on the portal, and the pictures' names. Shared by the
// page template, the server and every source; it knows nothing about pages or weather.

#include <string>
#include <string_view>
#include <vector>

namespace qc::portal {

// The condition words that have icons on the portal, with their icon names: 晴 qing, 多云 duoyun,
// ... and 阵雪 zhenxue, the one name the portal has no picture for (clients draw xiaoxue
// instead). Empty for any other text.
std::string_view ConditionIconName(std::string_view utf8Condition);
// Every icon name of the vocabulary except zhenxue, without suffix: the pictures the portal has,
// each as NAME (day) and NAME_1 (night).
const std::vector<std::string>& ServedIconNames();
// Every condition word of the vocabulary, the only words a page names a half-day with.
std::vector<std::string_view> ConditionWords();

}  // namespace qc::portal
