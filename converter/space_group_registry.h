// The registry of programmed space groups and their setting names; setting and tolerance dialogue.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "Model/console.h"

namespace kz {

struct SgSettingTable {
  // Index by group number 1..230 (entry 0 unused).
  std::vector<int> programmed = std::vector<int>(231, 0);
  std::vector<int> nsettings = std::vector<int>(231, 1);
  // names[group][setting-1], 65 characters each, for groups with several settings.
  std::vector<std::vector<std::string>> names = std::vector<std::vector<std::string>>(231);
};

// Fills the registry.
SgSettingTable build_sg_setting_table();
// The start-up listing of the programmed groups.
void list_programmed_groups(std::ostream& out, const SgSettingTable& table);
// Refuses a group that is not programmed (stop, status 1), else settles `setting`.
void getset(Console& con, const SgSettingTable& table, int group, int& setting, bool& error_flag);
// Sets the duplicate tolerance and lets the user change it.
void gettol(Console& con, float& dup_tolerance);

}  // namespace kz
