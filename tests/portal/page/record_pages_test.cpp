// The simulated table as a source, through the pages the server sends: each of its cities' page
// is the table's own page, rendered once and served again as it is; other names have none.
#include "portal/page/record_pages.h"

#include <gtest/gtest.h>

#include "client_scrape.h"
#include "portal/simulated/city_table.h"
#include "portal/simulated/simulated_source.h"

namespace qc::portal::test {
namespace {

TEST(RecordPages, ServeEachRecordOfASourceRenderedOnce) {
  SimulatedSource source;
  RecordPages pages(source);
  for (const CityRecord& city : Cities()) {
    const std::string name = Gbk(city.name);
    EXPECT_EQ(source.Record(name).get(), &city) << city.name;
    const std::shared_ptr<const std::string> page = pages.Page(name);
    ASSERT_TRUE(page) << city.name;
    EXPECT_EQ(*page, *TableCityPage(name)) << city.name;
    EXPECT_EQ(pages.Page(name), page) << city.name;  // the same bytes, not rendered again
  }
  for (const std::string& name : {Gbk("不存在"), std::string(), std::string("\xFF\xFE")}) {
    EXPECT_FALSE(source.Record(name));
    EXPECT_FALSE(pages.Page(name));
  }
}

}  // namespace
}  // namespace qc::portal::test
