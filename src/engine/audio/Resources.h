#pragma once
// Built-in resources: assets the app ships under content/Resources/, found
// by a path without extension ("Sounds/Button") or by folder ("Sounds").
// Each asset type says which file extensions it answers to, in order of
// preference through its ResourceType<T>; extensions match exactly,
// case and all, as on the case-sensitive file systems the game ships to.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

// Each asset type provides
//   static constexpr std::array<std::string_view, N> kExtensions{".wav", ...};
//   static std::shared_ptr<const T> FromFile(const std::string& contentPath);
template <class T>
struct ResourceType;

// A text file among the resources (localization tables, data tables).
struct TextAsset {
  std::string name;  // file name without extension
  std::string path;  // under content/
  std::string text;
};

template <>
struct ResourceType<TextAsset> {
  static constexpr std::array<std::string_view, 3> kExtensions{".csv", ".txt", ".json"};
  // Null when the file cannot be read; the failure is logged.
  static std::shared_ptr<const TextAsset> FromFile(const std::string& contentPath);
};

namespace Resources {

// content/-relative path of "Resources/<path><ext>" for the first extension
// whose file exists, if any.
std::optional<std::string> FindFile(std::string_view path, const std::string_view* extensions, size_t count);
// Files directly in content/Resources/<folder> (not in sub-folders) whose
// extension is listed, as content/-relative paths, ordered by file name
// without extension and then by the extensions' order. Every content root's
// folder counts; of two files of one name the first root's is the one read.
std::vector<std::string> ListFiles(std::string_view folder, const std::string_view* extensions, size_t count);
// Names of the folders directly in content/Resources/<folder> of every
// content root, sorted; symbolic links are left out.
std::vector<std::string> ListFolders(std::string_view folder);
// Whether content/Resources/<folder> is a readable folder.
bool IsFolder(std::string_view folder);

// The asset at "Resources/<path>" with the first known extension; null when
// there is none (silently: callers decide what a missing asset means).
template <class T>
std::shared_ptr<const T> Load(std::string_view path) {
  constexpr auto& exts = ResourceType<T>::kExtensions;
  auto file = FindFile(path, exts.data(), exts.size());
  return file ? ResourceType<T>::FromFile(*file) : nullptr;
}

// Every asset of the type directly in the folder, in ListFiles order; files
// that fail to load are left out. Empty for a missing folder (see IsFolder).
template <class T>
std::vector<std::shared_ptr<const T>> LoadAll(std::string_view folder) {
  constexpr auto& exts = ResourceType<T>::kExtensions;
  std::vector<std::shared_ptr<const T>> out;
  for (auto& file : ListFiles(folder, exts.data(), exts.size()))
    if (auto asset = ResourceType<T>::FromFile(file)) out.push_back(std::move(asset));
  return out;
}

// The text of "Resources/<path>" (.csv, .txt or .json), if there is one.
std::optional<std::string> LoadText(std::string_view path);

}  // namespace Resources
}  // namespace mk
