from velmora._core import Sense, translator


def extract(model, timing, env):
    sample = {x.name: model.getVal(x) for x in model.getVars() if x.name in env}
    sense = Sense.Max if model.getObjectiveSense() == "maximize" else Sense.Min
    return translator.ZibTranslator.translate(sample, sense, timing, env)
