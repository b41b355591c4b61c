#pragma once
#include <cstdint>

#include "core/bacnet/application_value.h"
#include "core/bacnet/message.h"
#include "core/bacnet/services.h"
#include "core/compiler/compile_state.h"
#include "core/twin/twin_banks.h"
#include "core/twin/value_rules.h"

// Between the twin's rows and the BACnet codec: the value a device answered as the twin
// stores it, the value a write row sends in its data type, and where and what a compiled
// row asks.
namespace mosaicor::twin {

Field_Value field_value_of(const bacnet::Value& value);
// `data_type`: the row's Data_Type (an application tag).
bacnet::Value bacnet_value_of(const Field_Value& value, std::uint8_t data_type);

// The device of a row: its address on the settings' BACnet port, through its destination
// network and address when its D Net columns are enabled.
bacnet::Device_Address row_device(const BACnet_Record& rec, std::uint16_t port);
bacnet::Property_Ref row_property(const BACnet_Record& rec);
// The WriteProperty of a write row with its value; Priority 0 sends none.
bacnet::Write_Property row_write(const BACnet_Record& rec, const Field_Value& value);

}  // namespace mosaicor::twin
