/*
 * Supplies the song catalogue as a fixed table built at compile time and hands it out as a
 * read-only view. Nothing is loaded or allocated: the span points at the table itself and the text
 * fields are views of string literals, so both stay valid until the program ends and no setup call
 * is needed first. A row's place in the table is its index in the span, which makes the order of
 * the rows part of what callers see.
 */
#include "game/PlaceholderSongs.h"

#include <array>

namespace {

// Row n carries the stem numbered n, as song_11_crossover stands at index 11, so inserting or
// reordering rows breaks that match. Neither file field may be derived from the other: rows 11, 23
// and 37 have an audio name ending in _v2 while their stem has none. The size is written out, so a
// 47th row fails to compile, but removing one still compiles and leaves a last row of empty views.
constexpr std::array<SongRow, 46> kRows{{
    {"Court Lights_The Sixth Men", "song_00_court_lights", "song_00_court_lights"},
    {"Bounce Theory_Mira Vale", "song_01_bounce_theory", "song_01_bounce_theory"},
    {"First Whistle", "song_02_first_whistle", "song_02_first_whistle"},
    {"Rim Runner_Northside Kids", "song_03_rim_runner", "song_03_rim_runner"},
    {"Night Market_Luma", "song_04_night_market", "song_04_night_market"},
    {"Paper Planes_Tom Arden", "song_05_paper_planes", "song_05_paper_planes"},
    {"Backboard Blues", "song_06_backboard_blues", "song_06_backboard_blues"},
    {"Full Court_Velvet Crew", "song_07_full_court", "song_07_full_court"},
    {"Neon Hoops_Kai Moreno", "song_08_neon_hoops", "song_08_neon_hoops"},
    {"Free Throw Waltz", "song_09_free_throw_waltz", "song_09_free_throw_waltz"},
    {"Midnight Drill_Ada Frost", "song_10_midnight_drill", "song_10_midnight_drill"},
    {"Crossover_Ninefold", "song_11_crossover", "song_11_crossover_v2"},
    {"Skyline Swish_Sora Lane", "song_12_skyline_swish", "song_12_skyline_swish"},
    {"Tip Off", "song_13_tip_off", "song_13_tip_off"},
    {"Fast Break_Brass Pocket", "song_14_fast_break", "song_14_fast_break"},
    {"Alley Loop_Juno Park", "song_15_alley_loop", "song_15_alley_loop"},
    {"Summer League", "song_16_summer_league", "song_16_summer_league"},
    {"Buzzer Beater_Hollow Pines", "song_17_buzzer_beater", "song_17_buzzer_beater"},
    {"Slow Motion_Iris Bell", "song_18_slow_motion", "song_18_slow_motion"},
    {"Home Game_Static Bloom", "song_19_home_game", "song_19_home_game"},
    {"Lucky Bounce", "song_20_lucky_bounce", "song_20_lucky_bounce"},
    {"Overtime_Marlow", "song_21_overtime", "song_21_overtime"},
    {"Chalk Lines_Pixel Tide", "song_22_chalk_lines", "song_22_chalk_lines"},
    {"Golden Net_Ruben Ash", "song_23_golden_net", "song_23_golden_net_v2"},
    {"Hang Time", "song_24_hang_time", "song_24_hang_time"},
    {"Sneaker Squeak_Cleo Hart", "song_25_sneaker_squeak", "song_25_sneaker_squeak"},
    {"Echo Gym_Fieldwork", "song_26_echo_gym", "song_26_echo_gym"},
    {"Rooftop Run", "song_27_rooftop_run", "song_27_rooftop_run"},
    {"Pick and Roll_Ortega Sound", "song_28_pick_and_roll", "song_28_pick_and_roll"},
    {"Sunset Shootaround_Wren", "song_29_sunset_shootaround", "song_29_sunset_shootaround"},
    {"Zone Defense_Lowtide", "song_30_zone_defense", "song_30_zone_defense"},
    {"Jump Ball", "song_31_jump_ball", "song_31_jump_ball"},
    {"Pocket Pass_Mika Sun", "song_32_pocket_pass", "song_32_pocket_pass"},
    {"Three Seconds_Daybreak Band", "song_33_three_seconds", "song_33_three_seconds"},
    {"Starlight Arena", "song_34_starlight_arena", "song_34_starlight_arena"},
    {"Dribble Song_Felix Rowe", "song_35_dribble_song", "song_35_dribble_song"},
    {"Rebound_Amber Static", "song_36_rebound", "song_36_rebound"},
    {"Bank Shot", "song_37_bank_shot", "song_37_bank_shot_v2"},
    {"Half Time_Nova Reed", "song_38_half_time", "song_38_half_time"},
    {"Fadeaway_Glasshouse", "song_39_fadeaway", "song_39_fadeaway"},
    {"Glass Cleaner", "song_40_glass_cleaner", "song_40_glass_cleaner"},
    {"Fourth Quarter_Tessa Quinn", "song_41_fourth_quarter", "song_41_fourth_quarter"},
    {"Playground_Blue Lanterns", "song_42_playground", "song_42_playground"},
    {"Long Range", "song_43_long_range", "song_43_long_range"},
    {"Championship Night_Orchid", "song_44_championship_night", "song_44_championship_night"},
    {"Last Shot_Final Form", "song_45_last_shot", "song_45_last_shot"},
}};

}  // namespace

// Each call gives the same 46 rows, and a caller may keep the span or a view taken from it without
// copying the text.
std::span<const SongRow> PlaceholderSongs::Rows() { return kRows; }
