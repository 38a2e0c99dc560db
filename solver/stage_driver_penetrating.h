// The penetrating stage driver: the whole layer stack of one plane wave solved at once by the
// multilayer boundary-integral method (MultilayerSolver into GResults), its order amplitudes,
// angles, absorption and boundary fields written into the plane wave's output blocks.
#pragma once

class CStageDriver;
class CAbortFlagSlot;

// Fills the driver context's outputs. abortSlot (may be null): where the computation keeps the
// address of the running kernel solve's abort flag; it is published for the time of the
// kernel solve only. Throws CStopException at a stop, CSolvException 1 for a singular system,
// CLvxException 6 for a layer outside the list; every object it made is gone by then.
void SolvePenetratingStage(CStageDriver& driver, CAbortFlagSlot* abortSlot);
