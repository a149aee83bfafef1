#pragma once
// Content-format codecs for the data manager's authored catalogues: a scene
// names each by its file under content/ ("data/Stages.json"); loading reads
// and checks that file, copying a component shares the loaded catalogue.
// Include only from .cpp files: it pulls in the JSON library.
#include <memory>
#include <string>
#include <vector>

#include "data/SaveRecords.h"
#include "data/StagesAsset.h"
#include "data/ThumbnailManager.h"
#include "engine/content/Describe.h"

namespace mk {

// Reads a catalogue file under content/ through `parse`; problems go to
// `errors`, each naming the file and the place in it.
std::string ReadContentText(const std::string& file, std::vector<std::string>& errors);
std::shared_ptr<GameConfig> GameConfigFromJsonText(const std::string& text, const std::string& file,
                                                   std::vector<std::string>& errors);

namespace detail {
template <class A, class Parse>
void LoadCatalogueField(const Json& v, std::shared_ptr<A>& out, LoadContext& ctx, Parse parse) {
  if (v.is_null()) {
    out = nullptr;
    return;
  }
  if (!v.is_string() || v.get<std::string>().empty()) {
    ctx.Error(std::string("expected the path of a file under content/, got ") + JsonTypeName(v));
    return;
  }
  const std::string file = v.get<std::string>();
  std::vector<std::string> errors;
  std::string text = ReadContentText(file, errors);
  if (errors.empty()) out = parse(text, file, errors);
  for (const std::string& e : errors) ctx.Error(e);
}
}  // namespace detail

template <>
struct FieldCodec<std::shared_ptr<StagesAsset>> {
  static void Load(const Json& v, std::shared_ptr<StagesAsset>& out, LoadContext& ctx) {
    detail::LoadCatalogueField(v, out, ctx, &StagesAsset::FromJsonText);
  }
  static void Copy(const std::shared_ptr<StagesAsset>& a, std::shared_ptr<StagesAsset>& b, const CloneMap&) { b = a; }
};

template <>
struct FieldCodec<std::shared_ptr<ThumbnailManager>> {
  static void Load(const Json& v, std::shared_ptr<ThumbnailManager>& out, LoadContext& ctx) {
    detail::LoadCatalogueField(v, out, ctx, &ThumbnailManager::FromJsonText);
  }
  static void Copy(const std::shared_ptr<ThumbnailManager>& a, std::shared_ptr<ThumbnailManager>& b,
                   const CloneMap&) {
    b = a;
  }
};

template <>
struct FieldCodec<std::shared_ptr<GameConfig>> {
  static void Load(const Json& v, std::shared_ptr<GameConfig>& out, LoadContext& ctx) {
    detail::LoadCatalogueField(v, out, ctx, &GameConfigFromJsonText);
  }
  static void Copy(const std::shared_ptr<GameConfig>& a, std::shared_ptr<GameConfig>& b, const CloneMap&) { b = a; }
};

}  // namespace mk
