/*
 * Turns resource names without extension into content-relative paths, and lists files and folders
 * across the content roots. A lookup puts its path under Resources and asks Paths::ResolveContent
 * before it touches the disk. The listings then merge the folders FolderInEveryRoot accepts and
 * come back sorted, while loading passes a found path on to ResourceType<T>::FromFile. File system
 * failures arrive as error codes, so an unreadable folder gives fewer entries and no exception.
 */
#include "engine/audio/Resources.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <tuple>

#include "engine/FileIo.h"
#include "engine/Log.h"
#include "engine/Paths.h"

namespace mk {

namespace fs = std::filesystem;

namespace {

// An empty path gives plain "Resources" without a trailing slash, so the top folder itself can be
// listed.
std::string ResourcePath(std::string_view path) {
  std::string out = "Resources";
  if (!path.empty()) {
    out += '/';
    out += path;
  }
  return out;
}

// The folder `base` in every content root that has it, in the roots' order:
// a listing is the union of them, as a later root's file is read wherever
// no earlier root has one of that name. A folder whose real path leads out
// of its root is left out.
std::vector<fs::path> FolderInEveryRoot(const std::string& base) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const std::string& root : Paths::ContentRoots()) {
    fs::path dir = fs::path(root) / base;
    if (!fs::is_directory(dir, ec)) continue;
    // Both sides are made canonical before they are compared, so links are already followed: a
    // folder that really lies elsewhere yields a relative path beginning with "..".
    const fs::path real = fs::canonical(dir, ec);
    if (ec) continue;
    const fs::path realRoot = fs::canonical(root, ec);
    if (ec) continue;
    auto rel = real.lexically_relative(realRoot);
    if (rel.empty() || *rel.begin() == "..") continue;
    out.push_back(dir);
  }
  return out;
}

}  // namespace

std::shared_ptr<const TextAsset> ResourceType<TextAsset>::FromFile(const std::string& contentPath) {
  Paths::ContentFile file = Paths::ResolveContent(contentPath);
  if (!file) {
    log::Error("[Resources] " + contentPath + " " + file.error);
    return nullptr;
  }
  auto text = ReadTextFile(file.path);
  if (!text) {
    log::Error("[Resources] cannot read " + contentPath + ": " + text.error().What());
    return nullptr;
  }
  auto asset = std::make_shared<TextAsset>();
  // Only the last extension goes: "Resources/Data/a.b.csv" is named "a.b".
  asset->name = fs::path(contentPath).stem().string();
  asset->path = contentPath;
  asset->text = std::move(text).value();
  return asset;
}

namespace Resources {

std::optional<std::string> FindFile(std::string_view path, const std::string_view* extensions, size_t count) {
  std::string base = ResourcePath(path);
  std::error_code ec;
  // The order of the extensions decides: with both Table.csv and Table.txt present, a list that
  // starts with .csv returns Table.csv.
  for (size_t i = 0; i < count; ++i) {
    std::string candidate = base + std::string(extensions[i]);
    Paths::ContentFile file = Paths::ResolveContent(candidate);
    if (file && fs::is_regular_file(file.path, ec)) return candidate;
  }
  return std::nullopt;
}

std::vector<std::string> ListFiles(std::string_view folder, const std::string_view* extensions, size_t count) {
  struct Entry {
    std::string stem;
    size_t rank;
    std::string path;
  };
  std::vector<Entry> entries;
  std::string base = ResourcePath(folder);
  if (!Paths::ResolveContent(base)) return {};
  std::set<std::string> seen;  // file names an earlier root has
  for (const fs::path& dir : FolderInEveryRoot(base)) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      // An error on one entry only skips it, because increment then overwrites ec and the loop
      // goes on.
      if (!it->is_regular_file(ec)) continue;
      std::string ext = it->path().extension().string();
      auto known = std::find(extensions, extensions + count, ext);
      if (known == extensions + count) continue;
      std::string file = it->path().filename().string();
      // Whole file names are compared: Button.wav in two roots is listed once, while Button.wav
      // and Button.ogg both stay and are ordered by rank.
      if (!seen.insert(file).second) continue;
      entries.push_back({it->path().stem().string(), static_cast<size_t>(known - extensions), base + "/" + file});
    }
  }
  // Directory order is the file system's; sort so every machine loads alike.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return std::tie(a.stem, a.rank) < std::tie(b.stem, b.rank); });
  std::vector<std::string> out;
  out.reserve(entries.size());
  for (auto& e : entries) out.push_back(std::move(e.path));
  return out;
}

std::vector<std::string> ListFolders(std::string_view folder) {
  const std::string base = ResourcePath(folder);
  if (!Paths::ResolveContent(base)) return {};
  // The set drops names that several roots share and hands them back sorted.
  std::set<std::string> names;
  for (const fs::path& dir : FolderInEveryRoot(base)) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      // A linked folder could lead back into itself.
      if (it->is_directory(ec) && !it->is_symlink(ec)) names.insert(it->path().filename().string());
  }
  return {names.begin(), names.end()};
}

bool IsFolder(std::string_view folder) {
  std::error_code ec;
  Paths::ContentFile dir = Paths::ResolveContent(ResourcePath(folder));
  return dir && fs::is_directory(dir.path, ec);
}

std::optional<std::string> LoadText(std::string_view path) {
  auto asset = Load<TextAsset>(path);
  if (!asset) return std::nullopt;
  // Copied out, since the asset is const and shared.
  return asset->text;
}

}  // namespace Resources
}  // namespace mk
