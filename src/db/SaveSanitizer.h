#pragma once

namespace Tovu::Config {
class ConfigMan;
}

namespace Tovu::DB {

// Brings every number of the stored save into the range its meaning allows before the progress
// model reads it: counters and balances 0 to kCountCap, selected characters and trial heroes
// present in the tables, character levels 1 to the table's top level, task progress within its
// task's stages. A value outside is stored clamped, with one warning naming the key and both
// values; text that is no number at all is left to the model, which reads it as missing. Rows of
// characters the tables do not know are dropped. Checks against a table are skipped when that
// table has no rows. Returns how many values were mended.
int SanitizeSave(Config::ConfigMan& tables);

}  // namespace Tovu::DB
