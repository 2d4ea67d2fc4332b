/*
 * Brings up the association framework on top of the database host: registers its runtime classes,
 * links them into the class hierarchy, then attaches the curve extensions and joins deep cloning.
 * The order of these stages matters more than their number, and a new association class needs its
 * rxInit among the others.
 */
#include "assoc/TyDbAssocHost.h"

#include "TyDbAssocDeepClone.h"
#include "assoc/TyDbAssoc2dConstraintGroup.h"
#include "assoc/TyDbAssoc2dConstraintGroupPE.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocActionBody.h"
#include "assoc/TyDbAssocActionParam.h"
#include "assoc/TyDbAssocCompoundActionParam.h"
#include "assoc/TyDbAssocDependency.h"
#include "assoc/TyDbAssocEdgeActionParam.h"
#include "assoc/TyDbAssocMLeaderActionBody.h"
#include "assoc/TyDbAssocNetwork.h"
#include "assoc/TyDbAssocObjectActionParam.h"
#include "assoc/TyDbAssocOsnapPointRefActionParam.h"
#include "assoc/TyDbAssocParamBasedActionBody.h"
#include "assoc/TyDbAssocPersSubentId.h"
#include "assoc/TyDbAssocPersSubentIdPE.h"
#include "assoc/TyGeomConstraint.h"
#include "db/TyDbHostApplicationServices.h"
#include "rx/TyRxClass.h"

// Each rxInit keeps the descriptor it finds registered and the framework takes part in
// clones once, so a second start adds nothing.
void tyassocInitHost()
{
    // The database host starts first, as the association classes are built on its classes.
    tydbInitHost();
    TyDbAssocAction::rxInit();
    TyDbAssocNetwork::rxInit();
    TyDbAssocActionBody::rxInit();
    TyDbAssocParamBasedActionBody::rxInit();
    TyDbAssocActionParam::rxInit();
    TyDbAssocObjectActionParam::rxInit();
    TyDbAssocCompoundActionParam::rxInit();
    TyDbAssocDependency::rxInit();
    TyDbAssoc2dConstraintGroup::rxInit();
    TyGeomConstraint::rxInit();
    TyExplicitConstraint::rxInit();
    TyDbAssocPersSubentIdPE::rxInit();
    TyDbAssocPersSubentId::rxInit();
    TyDbAssocEdgePersSubentId::rxInit();
    TyDbAssoc2dConstraintGroupPE::rxInit();
    // The multileader's associative action.
    TyDbAssocMLeaderActionBody::rxInit();
    TyDbAssocOsnapPointRefActionParam::rxInit();
    TyDbAssocEdgeActionParam::rxInit();
    // Has to follow every rxInit above: class tests such as isDerivedFrom, by which the evaluation
    // order tells networks from plain actions, rely on the finished hierarchy.
    tyrxBuildClassHierarchy();
    tyassocAttachCurvePersSubentIdPEs();
    tyassocTakePartInDeepClones();
}
