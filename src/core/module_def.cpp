/*
 * Range-checks a number before the cast; an outside number replaces any earlier kind.
 */
#include "core/module_def.h"

void ModuleDef::set_kind_number(int number)
{
    kind = (number >= 0 && number < Quivern::MODULE_KIND_COUNT) ? static_cast<Quivern::ModuleKind>(number)
                                                                 : Quivern::COMMAND;
}
