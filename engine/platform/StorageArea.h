#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Named texts kept by the browser (localStorage on the web page). Writing one name replaces its
/// text whole or not at all: the browser never keeps half a value.
class StorageArea {
  public:
    virtual ~StorageArea() = default;
    virtual std::optional<std::string> Get(const std::string& name) const = 0;
    /// False when the browser refused (storage full or switched off); the old text stays.
    virtual bool Set(const std::string& name, const std::string& text) = 0;
    virtual void Remove(const std::string& name) = 0;
    /// Every name that holds a text.
    virtual std::vector<std::string> Names() const = 0;

    /// The page's localStorage (web build); null elsewhere.
    static std::unique_ptr<StorageArea> Local();
};

}  // namespace engine
