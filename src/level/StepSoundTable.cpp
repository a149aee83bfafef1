/*
 * Builds the list of cues that tie a controller state and step kinds to a sound, a delay and an
 * action: play, loop or stop. Small helpers fill in the common rows, and Build joins them into one
 * shared table. A sound started by one row may be stopped by another, so the names must match
 * between them.
 */
#include "level/StepSoundTable.h"

namespace mk {

// The header's extern declarations give these constants external linkage; without them a const at
// namespace scope is visible in this file only.
const char* const kWinSound = "end_level_bling_bling";
const char* const kToolFallSound = "item_tren_troi_roi_xuong";
const char* const kLensSound = "move_item";
const char* const kDrawSound = "tieng_ve";
// The PEEL_OFF_WAX row of the table names the same sound, so a renamed sound file needs both
// changed.
const char* const kCurlSound = "lot_wax";

namespace {
using K = MakeupStep;
using Op = StepSoundCue::Op;

// Fields left out of the braces keep their defaults, so these rows act at 0 seconds with
// whileAhead false.
StepSoundCue Intro(std::vector<K> kinds, const char* name) { return {GameState::INTRO, std::move(kinds), -1, Op::Play, name}; }
StepSoundCue Loop(std::vector<K> kinds, const char* name) { return {GameState::IDLE, std::move(kinds), -1, Op::Loop, name}; }
StepSoundCue Act(std::vector<K> kinds, const char* name, int type = -1, float at = 0) {
  return {GameState::ACTION, std::move(kinds), type, Op::Play, name, at};
}
StepSoundCue Stop(K kind, const char* name) { return {GameState::FINAL, {kind}, -1, Op::Stop, name}; }

std::vector<StepSoundCue> Build() {
  // Rows of one kind and type form a timeline measured from the same call: PIMPLE_POPPING type 1
  // plays choc_mun at 0, nan_mun at 2, choc_mun at 4.5 and nan_mun at 6.5 seconds. The bo_bo loop
  // is stopped by an ACTION row at 0.9 seconds, together with the start of gap_roi, and has no
  // FINAL row.
  std::vector<StepSoundCue> t = {
      Intro({K::SPRAY_MASK, K::WAX, K::NOSE_WAX}, "ngoay_mat_na_trong_bat"),
      Intro({K::FOUNDATION}, "xit_kem_nen"),
      Intro({K::EYE_SHADOW, K::BLUSH}, "co_danh_mat_1"),
      Intro({K::MASCARA}, "rut_mascara_ra_khoi_lo"),
      Intro({K::APPLY_MEDICINE}, "mo_nap_lo_thuoc"),
      Intro({K::BOTOX}, "kim_tiem_intro"),
      Intro({K::MAKEUP_REMOVAL}, "do_nuoc_tay_trang"),
      Intro({K::BRUSH_TEETH}, "bop_kem_danh_rang"),

      Loop({K::DRYER}, "may_say"),
      Loop({K::POWDER}, "xit_phan_rom"),
      Loop({K::FACIAL_SHOWER}, "xit_nuoc"),
      {GameState::IDLE, {K::MAGGOTS_TWEEZERS}, -1, Op::Loop, "bo_bo", 0, true},

      Act({K::FACIAL_FOAM_SPRAY}, "xit_bot_rua_mat"),
      Act({K::PIMPLE_POPPING}, "choc_mun", 0),
      Act({K::PIMPLE_POPPING}, "nan_mun", 0, 2),
      Act({K::PIMPLE_POPPING}, "choc_mun", 1),
      Act({K::PIMPLE_POPPING}, "nan_mun", 1, 2),
      Act({K::PIMPLE_POPPING}, "choc_mun", 1, 4.5f),
      Act({K::PIMPLE_POPPING}, "nan_mun", 1, 6.5f),
      Act({K::PIMPLE_POPPING}, "choc_mun", 2),
      Act({K::PIMPLE_POPPING}, "vo_mun", 2, 2),
      Act({K::SPRAY_MASK, K::CONCEALER, K::CUSHION, K::WAX}, "quet_mat_na_len_mat"),
      Act({K::CLEAR_MASK}, "bot_bien_lau_mat"),
      Act({K::FOUNDATION}, "danh_kem_nen"),
      Act({K::EYE_SHADOW}, "danh_mat_2"),
      Act({K::EYE_BROWN_LINER}, "ke_long_may"),
      Act({K::MASCARA}, "chuot_mascara"),
      Act({K::LIPSTICK, K::LIP_BAM}, "danh_son"),
      Act({K::BLUSH}, "danh_ma"),
      Act({K::CUCUMBER}, "dem_nguoc_3s"),
      Act({K::LICE_SPRAY}, "xit_ran"),
      Act({K::RAZOR}, "cao_rau", 0),
      Act({K::RAZOR}, "tong_do", 1),
      Act({K::MAGGOTS_TWEEZERS}, "gap_roi", -1, 0.9f),
      {GameState::ACTION, {K::MAGGOTS_TWEEZERS}, -1, Op::Stop, "bo_bo", 0.9f},
      Act({K::APPLY_MEDICINE}, "boi_thuoc"),
      Act({K::SPRAY_FOUNDATION, K::SHAMPPOO}, "xit_kem_nen"),
      Act({K::BOTOX, K::LIPOSUCTION}, "tiem_botox"),
      Act({K::COMB}, "xoa_bot_goi_dau"),
      Act({K::SCISSOR}, "keo_cat_toc"),
      Act({K::CONTACT_LENS}, "deo_contact_lens"),
      Act({K::LIP_SKIN}, "giat_da_chet"),
      Act({K::MAKEUP_REMOVAL}, "tay_trang"),
      Act({K::BRUSH_TEETH}, "danh_rang"),
      Act({K::WATER_TOOTHPICK}, "tam_nuoc"),
      Act({K::BRACE}, "nieng_thanh_cong"),
      Act({K::PEEL_SKIN}, "got_sung"),
  };
  for (float at : {0.2f, 0.8f, 1.7f, 2.5f, 4.0f, 5.1f}) t.push_back(Act({K::NAIL_CLIPPING}, "cat_mong", 0, at));
  for (float at : {0.1f, 0.9f, 2.1f, 2.9f, 3.6f, 4.0f, 5.2f, 6.2f}) t.push_back(Act({K::NAIL_CLIPPING}, "cat_mong", 1, at));
  t.push_back(Act({K::NAIL_PAINTING}, "to_mong"));
  // Here the type picks the sound: 0 plays gap_kinh at 0 and again at 3 seconds, while 3 plays
  // gap_airpod once at 1 second.
  t.push_back(Act({K::FOREIGN_OBJ_CLIP}, "gap_kinh", 0));
  t.push_back(Act({K::FOREIGN_OBJ_CLIP}, "gap_kinh", 0, 3));
  t.push_back(Act({K::FOREIGN_OBJ_CLIP}, "cat_nhan", 1));
  for (float at : {1.0f, 2.1f, 3.2f}) t.push_back(Act({K::FOREIGN_OBJ_CLIP}, "lay_ray_tai", 2, at));
  t.push_back(Act({K::FOREIGN_OBJ_CLIP}, "gap_airpod", 3, 1));
  t.push_back(Act({K::FOREIGN_OBJ_CLIP}, "xit_nuoc", 4, 1));
  t.push_back(Act({K::NAIL_FILE}, "mai_mong"));
  for (float at : {0.3f, 1.3f, 2.3f}) t.push_back(Act({K::BANDAGES}, "keo_cat_toc", -1, at));
  t.push_back(Act({K::PEEL_OFF_WAX}, "lot_wax"));
  t.push_back(Act({K::HAIR_PULLING}, "nho_long"));
  for (float at : {0.5f, 3.8f}) t.push_back(Act({K::NOSE_WAX}, "wax_mui", -1, at));

  // A stop row carries no area type, so both RAZOR sounds from ACTION are listed; the other three
  // rows end loops begun in IDLE.
  t.push_back(Stop(K::RAZOR, "cao_rau"));
  t.push_back(Stop(K::RAZOR, "tong_do"));
  t.push_back(Stop(K::FACIAL_SHOWER, "xit_nuoc"));
  t.push_back(Stop(K::POWDER, "xit_phan_rom"));
  t.push_back(Stop(K::DRYER, "may_say"));
  return t;
}
}  // namespace

const std::vector<StepSoundCue>& StepSoundTable() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<StepSoundCue> table = Build();
  return table;
}

}  // namespace mk
