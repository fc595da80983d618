#pragma once
#include <string>

namespace engine {

/// Base of everything loaded from content by path and shared by reference (data assets,
/// templates, materials, clips, controllers). The asset registry owns them for the process.
class Asset {
  public:
    virtual ~Asset() = default;
    const std::string& path() const { return path_; }

  private:
    friend class Assets;
    std::string path_;
};

}  // namespace engine
