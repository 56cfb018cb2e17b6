#include "portal/page/record_pages.h"

#include <exception>

#include "portal/page/city_page.h"

namespace qc::portal {

RecordPages::RecordPages(CitySource& source, std::size_t pagesKept)
    : source_(source), pages_(pagesKept) {}

std::shared_ptr<const std::string> RecordPages::Page(const std::string& gbkCity) {
  std::shared_ptr<const CityRecord> record = source_.Record(gbkCity);
  if (!record)
    return nullptr;
  {
    std::lock_guard lock(mutex_);
    if (const Rendered* rendered = pages_.Find(record.get()))
      return rendered->page;
  }
  std::shared_ptr<const std::string> page;
  try {
    page = std::make_shared<const std::string>(BuildCityPage(*record));
  } catch (const std::exception&) {
    // A text the template cannot carry (outside GBK, say) makes no page rather than a broken one.
  }
  std::lock_guard lock(mutex_);
  pages_.Put(record.get(), Rendered{record, page});
  return page;
}

CityPages RecordPages::AsCityPages() {
  return [this](const std::string& gbkCity) { return Page(gbkCity); };
}

}  // namespace qc::portal
