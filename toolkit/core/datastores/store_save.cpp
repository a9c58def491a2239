// Lookups in a store's save record.
#include "toolkit/core/datastores/store_save.h"

#include <algorithm>
#include <utility>

namespace VantoraTools::Core::DesignPatterns::Datastores {

std::string StoreSave::GetData(std::string_view _guid) const {
  const auto found = std::find_if(datas.begin(), datas.end(),
                                  [&](const Data& data) { return data.guid == _guid; });
  // A missing GUID and an entry whose value is empty both give "", so a caller cannot tell the two
  // apart.
  return found == datas.end() ? std::string() : found->value;
}

void StoreSave::SetData(std::string_view _guid, std::string _data) {
  auto found = std::find_if(datas.begin(), datas.end(),
                            [&](const Data& data) { return data.guid == _guid; });
  if (found == datas.end()) {
    datas.emplace_back(std::string(_guid));
    // Appending invalidates the end iterator held in found and may move the entries, so found is
    // taken again, now at the new entry.
    found = std::prev(datas.end());
  }
  found->value = std::move(_data);
}

}  // namespace VantoraTools::Core::DesignPatterns::Datastores
