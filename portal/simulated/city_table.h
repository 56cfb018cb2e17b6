#pragma once
// The simulated portal's cities and their December weather, in UTF-8: invented data for the demo
// and the tests, and the pages built from it. The page template itself lives in city_page.h.

#include <string>
#include <string_view>
#include <vector>

#include "portal/page/city_record.h"

namespace qc::portal {

// The table, 岳阳 first: it is the program's default city. Every nearby row names another city
// of the table, so a click on the row queries a page that exists.
const std::vector<CityRecord>& Cities();
// nullptr for a name that is not in the table.
const CityRecord* FindCity(std::string_view utf8Name);

// The page of a city of the table by its GBK query name, built once; nullptr for other names.
const std::string* TableCityPage(std::string_view gbkName);

}  // namespace qc::portal
