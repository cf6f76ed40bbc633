namespace provider {}
