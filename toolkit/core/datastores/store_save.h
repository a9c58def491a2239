// The save record of one saveable store: each element's saved state as JSON text, by GUID.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "toolkit/core/save/save_data.h"

namespace VantoraTools::Core::DesignPatterns::Datastores {

class StoreSave : public Save::SaveData<StoreSave> {
 public:
  struct Data {
    std::string guid;
    std::string value;  // the element's record as one line of JSON

    Data() = default;
    explicit Data(std::string _guid) : guid(std::move(_guid)) {}

    static constexpr auto jsonFields = std::make_tuple(Save::JsonField("guid", &Data::guid),
                                                       Save::JsonField("value", &Data::value));
  };

  std::vector<Data> datas;

  static constexpr auto jsonFields = std::make_tuple(Save::JsonField("datas", &StoreSave::datas));

  // The value of the first entry with this GUID; "" when there is none.
  std::string GetData(std::string_view _guid) const;
  // Sets the first entry with this GUID, appending one first when there is none.
  void SetData(std::string_view _guid, std::string _data);
};

}  // namespace VantoraTools::Core::DesignPatterns::Datastores
