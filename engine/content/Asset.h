#pragma once
#include <string>

namespace engine {

/// Base of everything loaded from content by path and shared by reference (data assets,
/// templates, materials, clips, controllers). The asset registry owns them for the process.
class Asset {
  public:
    virtual ~Asset() = default;
    const std::string& path() const { return path_; }
    /// A part of a container file ("models/a.glb#meshes/Body" asks a.glb for "meshes/Body");
    /// null when the asset has no such part. The container owns its parts.
    virtual Asset* Part(const std::string& /*name*/) { return nullptr; }

  private:
    friend class Assets;
    std::string path_;
};

}  // namespace engine
