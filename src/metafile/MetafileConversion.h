#pragma once

#include <QByteArrayView>

#include "metafile/MetafileRecords.h"
#include "metafile/MetafileResult.h"

// Enhanced (EMF) and old-style Windows metafiles (WMF) turned into SVG, so that Qt Svg draws
// them as vectors at any scale: EMF through libemf2svg, WMF through libwmf's SVG device layer.
// Both libraries trust what they read; the designer runs this only in the converter program
// (ravelund-metafile), on files whose record chain MetafileRecords has checked, so that a fault
// in a library ends that program and not the designer.
namespace MetafileConversion {

// Converts `bytes`, a metafile of the given kind that passed MetafileRecords::checkedLength.
MetafileResult::Result convert(QByteArrayView bytes, MetafileRecords::Kind kind);

} // namespace MetafileConversion
